"""Python values to and from the component's variants.

To the component: None is Empty, bool a Boolean, int a Long (a Double beyond 32 bits),
float a Double, str a String, decimal.Decimal a String of its digits (members that take
a Currency read it exactly as text), a list or tuple an Array (lower bound 0), an
Object its object, vm003.Null and vm003.Missing what they name.

From the component: Empty is None, Null vm003.Null, Boolean bool, Byte/Integer/Long
int, Single/Double float, Currency decimal.Decimal, Date datetime.datetime, String str,
Object a vm003.Object, Array a list.
"""

import ctypes
import datetime
import decimal

from . import _capi


class _Marker:
    def __init__(self, name):
        self._name = name

    def __repr__(self):
        return "vm003." + self._name

    def __bool__(self):
        return False


Null = _Marker("Null")
Missing = _Marker("Missing")

_INT32 = range(-2**31, 2**31)
_DATE_ZERO = datetime.datetime(1899, 12, 30)


def set_value(lib, variant, value):
    """Stores `value` into `variant` (a new variant, Empty)."""
    d = lib.dll
    if value is None:
        return
    if value is Null:
        d.vm_variant_set_null(variant)
    elif value is Missing:
        d.vm_variant_set_missing(variant)
    elif isinstance(value, bool):
        d.vm_variant_set_bool(variant, 1 if value else 0)
    elif isinstance(value, int):
        if value in _INT32:
            d.vm_variant_set_long(variant, value)
        else:
            d.vm_variant_set_double(variant, float(value))
    elif isinstance(value, float):
        d.vm_variant_set_double(variant, value)
    elif isinstance(value, str):
        # With its length, so that text holding NUL characters passes whole.
        text = value.encode("utf-8", "surrogatepass")
        d.vm_variant_set_string_n(variant, text, len(text))
    elif isinstance(value, decimal.Decimal):
        d.vm_variant_set_string(variant, format(value, "f").encode("ascii"))
    elif isinstance(value, (list, tuple)):
        items = [d.vm_variant_new() for _ in value]
        try:
            for item, element in zip(items, value):
                set_value(lib, item, element)
            array = (ctypes.c_void_p * len(items))(*items)
            d.vm_variant_set_array(variant, array, len(items), 0)
        finally:
            for item in items:
                d.vm_variant_free(item)
    elif hasattr(value, "_vm_handle"):
        if value._vm_library is not lib:
            raise TypeError("an object of %s cannot be passed to %s" % (value._vm_library.name, lib.name))
        d.vm_variant_set_object(variant, value._vm_handle())
    else:
        raise TypeError("vm003 cannot pass a value of type %s" % type(value).__name__)


def get_value(lib, variant, make_object, check):
    """The Python value of `variant`; `check` raises the error of a failed getter."""
    d = lib.dll
    kind = d.vm_variant_type(variant)
    if kind == _capi.EMPTY:
        return None
    if kind == _capi.NULL:
        return Null
    if kind == _capi.MISSING:
        return Missing
    if kind in (_capi.BOOLEAN, _capi.BYTE, _capi.INTEGER, _capi.LONG):
        number = ctypes.c_int32()
        check(d.vm_variant_get_long(variant, ctypes.byref(number)))
        return number.value != 0 if kind == _capi.BOOLEAN else number.value
    if kind in (_capi.SINGLE, _capi.DOUBLE):
        number = ctypes.c_double()
        check(d.vm_variant_get_double(variant, ctypes.byref(number)))
        return number.value
    if kind == _capi.DATE:
        number = ctypes.c_double()
        check(d.vm_variant_get_double(variant, ctypes.byref(number)))
        return _date(number.value)
    if kind in (_capi.STRING, _capi.CURRENCY):
        text = _string(lib, variant, check)
        return decimal.Decimal(text) if kind == _capi.CURRENCY else text
    if kind == _capi.OBJECT:
        handle = ctypes.c_void_p()
        check(d.vm_variant_get_object(variant, ctypes.byref(handle)))
        return make_object(lib, handle.value)
    if kind == _capi.ARRAY:
        items = []
        element = d.vm_variant_new()
        try:
            for index in range(d.vm_variant_array_count(variant)):
                check(d.vm_variant_array_get(variant, index, element))
                items.append(get_value(lib, element, make_object, check))
        finally:
            d.vm_variant_free(element)
        return items
    raise TypeError("unknown variant type %d" % kind)


def _string(lib, variant, check):
    raw = ctypes.c_void_p()
    length = ctypes.c_size_t()
    check(lib.dll.vm_variant_get_string_n(variant, ctypes.byref(raw), ctypes.byref(length)))
    try:
        return ctypes.string_at(raw, length.value).decode("utf-8", "replace")
    finally:
        lib.dll.vm_string_free(raw)


def _date(serial):
    # Whole days count from 1899-12-30; the fraction is the time of day, positive also
    # before that day.
    days = int(serial)
    seconds = round(abs(serial - days) * 86400)
    return _DATE_ZERO + datetime.timedelta(days=days, seconds=seconds)
