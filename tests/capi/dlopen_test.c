/* Loads each edition's shared library with dlopen, as a C host would, creates its class
 * by ProgID, calls members and checks results, write-back and errors.
 * Usage: dlopen_test LIBRARY PROGID OTHER_PROGID [LIBRARY PROGID OTHER_PROGID ...] */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "capi/vm003.h"

static int failures = 0;

/* Records a failure with its file and line and carries on, so one run reports every failed check;
   the do/while(0) lets it stand as a single statement after an unbraced if. */
#define CHECK(cond, ...)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            fprintf(stderr, "%s:%d: ", __FILE__, __LINE__);                                                            \
            fprintf(stderr, __VA_ARGS__);                                                                              \
            fputc('\n', stderr);                                                                                       \
            ++failures;                                                                                                \
        }                                                                                                              \
    } while (0)

/* Table of the library's exported functions, filled through dlsym, so the test links against none
   of them and reaches only what the library exports by name. */
struct api {
    int (*create)(const char*, vm_object**);
    int (*invoke)(vm_object*, const char*, vm_invoke_kind, vm_variant**, size_t, vm_variant*);
    void (*release)(vm_object*);
    vm_variant* (*variant_new)(void);
    void (*variant_free)(vm_variant*);
    vm_type (*variant_type)(const vm_variant*);
    void (*set_double)(vm_variant*, double);
    void (*set_string)(vm_variant*, const char*);
    int (*get_long)(const vm_variant*, int32_t*);
    int (*get_string)(const vm_variant*, char**);
    void (*string_free)(char*);
    int (*last_error_number)(void);
    const char* (*last_error_source)(void);
};

/* A missing name still returns NULL, but it counts as a failure, and test_library checks the
   failure count before calling any pointer. */
static void* symbol(void* library, const char* name)
{
    void* address = dlsym(library, name);
    CHECK(address != NULL, "missing symbol %s", name);
    return address;
}

static void test_library(const char* path, const char* progid, const char* other)
{
    /* RTLD_NOW makes unresolved dependencies fail here rather than at the first call, and
       RTLD_LOCAL keeps this library's symbols from serving lookups in libraries loaded later in
       the same process. */
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    CHECK(library != NULL, "dlopen %s: %s", path, dlerror());
    if (!library)
        return;
    /* Each field below is set by writing dlsym's void* into the field's own storage, because ISO C
       defines no conversion from an object pointer to a function pointer. */
    struct api a;
    *(void**)&a.create = symbol(library, "vm_create");
    *(void**)&a.invoke = symbol(library, "vm_invoke");
    *(void**)&a.release = symbol(library, "vm_object_release");
    *(void**)&a.variant_new = symbol(library, "vm_variant_new");
    *(void**)&a.variant_free = symbol(library, "vm_variant_free");
    *(void**)&a.variant_type = symbol(library, "vm_variant_type");
    *(void**)&a.set_double = symbol(library, "vm_variant_set_double");
    *(void**)&a.set_string = symbol(library, "vm_variant_set_string");
    *(void**)&a.get_long = symbol(library, "vm_variant_get_long");
    *(void**)&a.get_string = symbol(library, "vm_variant_get_string");
    *(void**)&a.string_free = symbol(library, "vm_string_free");
    *(void**)&a.last_error_number = symbol(library, "vm_last_error_number");
    *(void**)&a.last_error_source = symbol(library, "vm_last_error_source");
    /* The library must export only its C interface, so finding this mangled C++ name counts as a
       failure. */
    CHECK(dlsym(library, "_ZN2vm10automation4CStrERKNS0_7VariantE") == NULL, "%s exports internal C++ symbols", path);
    /* failures counts across every library on the command line, so any earlier failed check also
       ends this library's test here, before a NULL pointer could be called. */
    if (failures)
        return;

    vm_object* wrong = NULL;
    /* A ProgID that belongs to another edition must be refused with 429, and the same number must
       be left as the last error. */
    CHECK(a.create(other, &wrong) == 429, "%s created %s", path, other);
    CHECK(a.last_error_number() == 429, "last error is %d", a.last_error_number());

    vm_object* object = NULL;
    CHECK(a.create(progid, &object) == 0, "%s could not create %s", path, progid);
    if (!object)
        return;

    /* TxtL takes its width by reference as a whole number: 4.6 goes in as a Double and
     * comes back rounded to the declared type. */
    vm_variant* text = a.variant_new();
    vm_variant* width = a.variant_new();
    vm_variant* result = a.variant_new();
    a.set_string(text, "  AB ");
    /* Worked case: 4.6 rounds to 5, so the expected result drops the leading spaces and pads "AB"
       with three spaces to five characters. */
    a.set_double(width, 4.6);
    vm_variant* args[2] = { text, width };
    CHECK(a.invoke(object, "txtl", VM_METHOD, args, 2, result) == 0, "TxtL failed");
    char* words = NULL;
    /* words stays NULL when get_string fails, so the message prints an empty string in its place. */
    CHECK(a.get_string(result, &words) == 0 && strcmp(words, "AB   ") == 0, "TxtL gave [%s]", words ? words : "");
    a.string_free(words);
    int32_t written = 0;
    CHECK(a.get_long(width, &written) == 0 && written == 5, "width written back as %d", written);
    /* The written-back width must take the declared whole-number type instead of keeping the
       Double it was passed as. */
    CHECK(a.variant_type(width) != VM_DOUBLE, "width kept its Double type");

    /* An unknown member raises 438, with the edition's project name as source. */
    CHECK(a.invoke(object, "NoSuchMember", VM_METHOD, NULL, 0, result) == 438, "unknown member did not raise 438");
    /* The source must belong to the 438 just raised; an empty string counts as a failure. */
    CHECK(strlen(a.last_error_source()) > 0, "error without source");

    /* Wrong argument count raises 450. */
    CHECK(a.invoke(object, "MonName", VM_METHOD, args, 2, result) == 450, "two arguments to MonName did not raise 450");

    /* The variants and the object are freed with the library's own functions, so this cleanup must
       come before dlclose unmaps them. */
    a.variant_free(text);
    a.variant_free(width);
    a.variant_free(result);
    a.release(object);
    dlclose(library);
}

int main(int argc, char** argv)
{
    /* Arguments come in triples after the program name: argc of 4 or 7 passes, while 1, 5 or 6
       prints usage and exits with 2. */
    if (argc < 4 || (argc - 1) % 3 != 0) {
        fprintf(stderr, "usage: %s LIBRARY PROGID OTHER_PROGID ...\n", argv[0]);
        return 2;
    }
    /* i + 2 < argc keeps argv[i + 2] in range for every triple. */
    for (int i = 1; i + 2 < argc; i += 3)
        test_library(argv[i], argv[i + 1], argv[i + 2]);
    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    /* Exit status is 1 when any check failed in any library, else 0; 2 is kept for bad usage. */
    return failures ? 1 : 0;
}
