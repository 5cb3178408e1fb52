"""Python interface of the vm003 component, over its C interface (libvm003.so, libvm.so,
libvrepod.so).

    import vm003
    c = vm003.create("VM003.Class1")
    c.NumToText(1234.56)          # 'One Thousand Two Hundred Thirty-Four and Fifty-Six Paisa Only'
    width = vm003.Ref(4.6)
    c.TxtL("AB", width)           # 'AB   '; width.value is now 5, as TxtL wrote it back
    c.Pagelenth = 8               # property assignment; c.Pagelenth() or c.get("Pagelenth") reads it

Members are called late-bound by name, without regard to case. A member that opens a
window (PreviewReport, PreviewReportWindows, StickerPrint) returns at once, as it does
for every host; vm003.run_loop() then runs the message loop until the last window has
closed, and vm003.do_events() lets pending events run once. Without a display the
windows stay models. Call the component from one thread: windows belong to the thread
that created the first object.
"""

import ctypes

from . import _capi
from ._values import Missing, Null, get_value, set_value

__all__ = ["AutomationError", "Missing", "Null", "Object", "Ref", "create", "do_events", "run_loop"]


class AutomationError(Exception):
    """An automation error raised by a member: its number (438 unknown member, 450
    wrong number of arguments, 13 type mismatch, 53 file not found ...), source (the
    edition's project name, "VM003", "vm" or "VRepoD") and description."""

    def __init__(self, number, source, description):
        super().__init__("Error %d: %s" % (number, description))
        self.number = number
        self.source = source
        self.description = description


class Ref:
    """A by-reference argument: pass Ref(value) where a member may write back into the
    caller's variable; after the call .value holds what the member left there,
    converted to the parameter's declared type (as the C interface writes it back).
    A plain value passed to a by-reference parameter is a copy the caller never sees."""

    __slots__ = ("value",)

    def __init__(self, value=None):
        self.value = value

    def __repr__(self):
        return "vm003.Ref(%r)" % (self.value,)


def _name(kind, name):
    """`name` as the C interface takes it; a NUL would cut it short there."""
    if not isinstance(name, str):
        raise TypeError("a %s must be a str, not %s" % (kind, type(name).__name__))
    if "\0" in name:
        raise ValueError("a %s cannot hold a NUL character: %r" % (kind, name))
    return name.encode("utf-8")


def _check(lib, status):
    if status != 0:
        raise AutomationError(*lib.last_error())


class Object:
    """An object of the component: the class a ProgID creates, or an object a member
    returned. Attributes name members: obj.Member(args...) calls one, obj.Prop = value
    assigns a property. get, put and call do the same by name."""

    def __init__(self, library, handle):
        object.__setattr__(self, "_vm_library", library)
        object.__setattr__(self, "_vm_raw", handle)

    def _vm_handle(self):
        if not self._vm_raw:
            raise AutomationError(91, "vm003", "Object variable or With block variable not set")
        return self._vm_raw

    def call(self, member, *args):
        """Calls a method (or reads a property) with `args`; Ref arguments are written back."""
        return self._invoke(member, _capi.METHOD, args)

    def get(self, member, *args):
        """Reads a property."""
        return self._invoke(member, _capi.PROPERTY_GET, args)

    def put(self, member, value):
        """Assigns a property; an Object value is assigned by reference (Set)."""
        kind = _capi.PROPERTY_PUTREF if isinstance(value, Object) else _capi.PROPERTY_PUT
        self._invoke(member, kind, (value,))

    def release(self):
        """Gives the object back now rather than when it is collected."""
        raw = self._vm_raw
        if raw:
            object.__setattr__(self, "_vm_raw", None)
            self._vm_library.dll.vm_object_release(raw)

    def _invoke(self, member, kind, args):
        lib = self._vm_library
        d = lib.dll
        variants = [d.vm_variant_new() for _ in args]
        result = d.vm_variant_new()
        try:
            for variant, arg in zip(variants, args):
                set_value(lib, variant, arg.value if isinstance(arg, Ref) else arg)
            array = (ctypes.c_void_p * len(variants))(*variants)
            _check(lib, d.vm_invoke(self._vm_handle(), _name("member name", member), kind, array, len(variants),
                                    result))
            check = lambda status: _check(lib, status)  # noqa: E731
            for variant, arg in zip(variants, args):
                if isinstance(arg, Ref):
                    arg.value = get_value(lib, variant, Object, check)
            return get_value(lib, result, Object, check)
        finally:
            for variant in variants:
                d.vm_variant_free(variant)
            d.vm_variant_free(result)

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        return _Member(self, name)

    def __setattr__(self, name, value):
        if name.startswith("_"):
            object.__setattr__(self, name, value)
        else:
            self.put(name, value)

    def __del__(self):
        try:
            self.release()
        except Exception:  # the library may be gone at interpreter exit
            pass

    def __repr__(self):
        return "<vm003.Object of %s>" % self._vm_library.name


class _Member:
    """A member named on an object; calling it calls the member."""

    __slots__ = ("_object", "_name")

    def __init__(self, owner, name):
        self._object = owner
        self._name = name

    def __call__(self, *args):
        return self._object.call(self._name, *args)

    def __repr__(self):
        return "<vm003 member %s>" % self._name


def create(progid="VM003.Class1"):
    """Creates the class of `progid`: "VM003.Class1" (current edition, libvm003.so),
    "vm.Class1" (libvm.so) or "VRepoD.Class1" (libvrepod.so). Raises AutomationError 429
    for a ProgID the component does not serve."""
    name = _name("ProgID", progid)
    lib = _capi.library_for(progid)
    handle = ctypes.c_void_p()
    _check(lib, lib.dll.vm_create(name, ctypes.byref(handle)))
    return Object(lib, handle.value)


def do_events():
    """Lets the windows' pending events run once."""
    for lib in _capi.loaded_libraries():
        _check(lib, lib.dll.vm_do_events())


def run_loop():
    """Runs the message loop until the last window of the component has closed; returns
    at once when none is open (or without a display, where windows are models)."""
    for lib in _capi.loaded_libraries():
        _check(lib, lib.dll.vm_run_loop())
