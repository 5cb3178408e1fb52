"""The C interface of the component libraries (src/capi/vm003.h), through ctypes.

Each edition has its own library: libvm003.so serves "VM003.Class1", libvm.so
"vm.Class1" and libvrepod.so "VRepoD.Class1"; this module speaks version 1 of their
interface, the libraries' SONAME (libvm003.so.1). A library is looked for in
$VM003_LIBRARY_DIR when it is set, else where the dynamic linker finds it (the installed
libraries), else by ldconfig's cache.
"""

import ctypes
import ctypes.util
import os
import threading

LIBRARY_FOR_PROGID = {
    "vm003.class1": "vm003",
    "vm.class1": "vm",
    "vrepod.class1": "vrepod",
}

# vm_type
EMPTY, NULL, BOOLEAN, BYTE, INTEGER, LONG, SINGLE, DOUBLE, CURRENCY, DATE, STRING, OBJECT, ARRAY, MISSING = range(14)
# vm_invoke_kind
METHOD, PROPERTY_GET, PROPERTY_PUT, PROPERTY_PUTREF = range(4)

ABI_VERSION = 1

_object_p = ctypes.c_void_p
_variant_p = ctypes.c_void_p


class Library:
    """One edition's shared library with the prototypes of its functions."""

    def __init__(self, name):
        self.name = name
        self.dll = _load(name)
        d = self.dll
        _proto(d.vm_create, ctypes.c_int, ctypes.c_char_p, ctypes.POINTER(_object_p))
        _proto(d.vm_invoke, ctypes.c_int, _object_p, ctypes.c_char_p, ctypes.c_int,
               ctypes.POINTER(_variant_p), ctypes.c_size_t, _variant_p)
        _proto(d.vm_object_release, None, _object_p)
        _proto(d.vm_variant_new, _variant_p)
        _proto(d.vm_variant_free, None, _variant_p)
        _proto(d.vm_variant_type, ctypes.c_int, _variant_p)
        _proto(d.vm_variant_set_null, None, _variant_p)
        _proto(d.vm_variant_set_missing, None, _variant_p)
        _proto(d.vm_variant_set_bool, None, _variant_p, ctypes.c_int)
        _proto(d.vm_variant_set_long, None, _variant_p, ctypes.c_int32)
        _proto(d.vm_variant_set_double, None, _variant_p, ctypes.c_double)
        _proto(d.vm_variant_set_string, None, _variant_p, ctypes.c_char_p)
        _proto(d.vm_variant_set_string_n, None, _variant_p, ctypes.c_char_p, ctypes.c_size_t)
        _proto(d.vm_variant_set_object, None, _variant_p, _object_p)
        _proto(d.vm_variant_get_long, ctypes.c_int, _variant_p, ctypes.POINTER(ctypes.c_int32))
        _proto(d.vm_variant_get_double, ctypes.c_int, _variant_p, ctypes.POINTER(ctypes.c_double))
        _proto(d.vm_variant_get_string, ctypes.c_int, _variant_p, ctypes.POINTER(ctypes.c_void_p))
        _proto(d.vm_variant_get_string_n, ctypes.c_int, _variant_p, ctypes.POINTER(ctypes.c_void_p),
               ctypes.POINTER(ctypes.c_size_t))
        _proto(d.vm_variant_get_object, ctypes.c_int, _variant_p, ctypes.POINTER(_object_p))
        _proto(d.vm_string_free, None, ctypes.c_void_p)
        _proto(d.vm_variant_set_array, None, _variant_p, ctypes.POINTER(_variant_p), ctypes.c_size_t, ctypes.c_int32)
        _proto(d.vm_variant_array_count, ctypes.c_size_t, _variant_p)
        _proto(d.vm_variant_array_lbound, ctypes.c_int32, _variant_p)
        _proto(d.vm_variant_array_get, ctypes.c_int, _variant_p, ctypes.c_size_t, _variant_p)
        _proto(d.vm_last_error_number, ctypes.c_int)
        _proto(d.vm_last_error_source, ctypes.c_char_p)
        _proto(d.vm_last_error_description, ctypes.c_char_p)
        _proto(d.vm_do_events, ctypes.c_int)
        _proto(d.vm_run_loop, ctypes.c_int)

    def last_error(self):
        """The number, source and description of this thread's last failed call."""
        d = self.dll
        return (d.vm_last_error_number(), _text(d.vm_last_error_source()), _text(d.vm_last_error_description()))


def _proto(function, result, *arguments):
    function.restype = result
    function.argtypes = list(arguments)


def _text(raw):
    return raw.decode("utf-8", "replace") if raw else ""


def _load(name):
    file = "lib%s.so.%d" % (name, ABI_VERSION)
    folder = os.environ.get("VM003_LIBRARY_DIR")
    if folder:
        return ctypes.CDLL(os.path.join(folder, file))
    try:
        return ctypes.CDLL(file)
    except OSError:
        found = ctypes.util.find_library(name)
        if not found:
            raise OSError("%s not found: install the vm003 libraries or set VM003_LIBRARY_DIR" % file) from None
        return ctypes.CDLL(found)


_libraries = {}
_lock = threading.Lock()


def library_for(progid):
    """The library that serves `progid` (the current edition's for a ProgID no library
    serves, which then refuses it with error 429), loaded once."""
    name = LIBRARY_FOR_PROGID.get(progid.lower(), "vm003")
    with _lock:
        if name not in _libraries:
            _libraries[name] = Library(name)
        return _libraries[name]


def loaded_libraries():
    with _lock:
        return list(_libraries.values())
