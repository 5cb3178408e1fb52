/* C interface of the vm003 component libraries (libvm003.so, libvm.so, libvrepod.so).
 *
 * Each library serves one edition: libvm003.so creates "VM003.Class1", libvm.so
 * "vm.Class1" and libvrepod.so "VRepoD.Class1". Members are called late-bound by name.
 *
 * Conventions: every function that can fail returns 0 on success and the automation
 * error number otherwise; vm_last_error_* then tell the error of the calling thread's
 * last failed call. Strings are UTF-8. What a function returns is owned by the caller
 * and freed with the matching *_free function; what it takes is only borrowed.
 */
#ifndef VM003_H
#define VM003_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VM_API __attribute__((visibility("default")))

typedef struct vm_object vm_object; /* a reference to a created or returned object */
typedef struct vm_variant vm_variant; /* an automation value */

typedef enum vm_type {
    VM_EMPTY,
    VM_NULL,
    VM_BOOLEAN,
    VM_BYTE,
    VM_INTEGER,
    VM_LONG,
    VM_SINGLE,
    VM_DOUBLE,
    VM_CURRENCY,
    VM_DATE,
    VM_STRING,
    VM_OBJECT,
    VM_ARRAY,
    VM_MISSING
} vm_type;

typedef enum vm_invoke_kind { VM_METHOD, VM_PROPERTY_GET, VM_PROPERTY_PUT, VM_PROPERTY_PUTREF } vm_invoke_kind;

/* Objects */
VM_API int vm_create(const char* progid, vm_object** out);
/* Calls `member`; by-reference arguments are written back into `args`. `result` may
 * be NULL when the caller does not want it. For a property put the value is the last
 * argument. */
VM_API int vm_invoke(
    vm_object* object, const char* member, vm_invoke_kind kind, vm_variant** args, size_t count, vm_variant* result);
VM_API void vm_object_release(vm_object* object);

/* Values: a new variant is Empty. */
VM_API vm_variant* vm_variant_new(void);
VM_API void vm_variant_free(vm_variant* value);
VM_API void vm_variant_clear(vm_variant* value);
VM_API vm_type vm_variant_type(const vm_variant* value);
VM_API void vm_variant_set_null(vm_variant* value);
VM_API void vm_variant_set_missing(vm_variant* value);
VM_API void vm_variant_set_bool(vm_variant* value, int flag);
VM_API void vm_variant_set_long(vm_variant* value, int32_t number);
VM_API void vm_variant_set_double(vm_variant* value, double number);
VM_API void vm_variant_set_string(vm_variant* value, const char* utf8);
/* The same for text that may hold NUL characters: `length` bytes of UTF-8. */
VM_API void vm_variant_set_string_n(vm_variant* value, const char* utf8, size_t length);
VM_API void vm_variant_set_object(vm_variant* value, vm_object* object);
/* Converts as the platform does (CLng, CDbl, CStr); fails with 13, 6 or 94. */
VM_API int vm_variant_get_long(const vm_variant* value, int32_t* out);
VM_API int vm_variant_get_double(const vm_variant* value, double* out);
VM_API int vm_variant_get_string(const vm_variant* value, char** out); /* free with vm_string_free */
/* The same, with the text's length in bytes, for text that may hold NUL characters
 * (`*out` still ends with a NUL after them). */
VM_API int vm_variant_get_string_n(const vm_variant* value, char** out, size_t* length);
/* A new reference to the object held; 424 when the value holds none. */
VM_API int vm_variant_get_object(const vm_variant* value, vm_object** out);
VM_API void vm_string_free(char* text);

/* Arrays: `value` becomes an array of copies of the `count` values, its lower bound
 * `lbound` (a NULL item is Empty). vm_variant_array_count gives the number of elements
 * (0 for a value that is no array), vm_variant_array_lbound the lower bound, and
 * vm_variant_array_get copies element `index` (counted from 0, whatever the lower bound)
 * into `out`; 13 when the value is no array, 9 for an index beyond it. */
VM_API void vm_variant_set_array(vm_variant* value, vm_variant* const* items, size_t count, int32_t lbound);
VM_API size_t vm_variant_array_count(const vm_variant* value);
VM_API int32_t vm_variant_array_lbound(const vm_variant* value);
VM_API int vm_variant_array_get(const vm_variant* value, size_t index, vm_variant* out);

/* Errors of the calling thread's last failed call. The texts stay valid until the next
 * call of this library on the same thread. */
VM_API int vm_last_error_number(void);
VM_API const char* vm_last_error_source(void);
VM_API const char* vm_last_error_description(void);

/* Message loop for hosts without one: run what is pending, or run until the last
 * window closes. Both return 0 at once when no window is open. */
VM_API int vm_do_events(void);
VM_API int vm_run_loop(void);

#ifdef __cplusplus
}
#endif

#endif
