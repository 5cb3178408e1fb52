/* A program built against the installed header, pkg-config file and library, as an
 * integrator builds one: prints the words of the amount given. */
#include <stdio.h>
#include <stdlib.h>
#include <vm003.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s AMOUNT\n", argv[0]);
        return 2;
    }
    vm_object* object = NULL;
    vm_variant* amount = vm_variant_new();
    vm_variant* words = vm_variant_new();
    char* text = NULL;
    vm_variant_set_double(amount, atof(argv[1]));
    if (vm_create("VM003.Class1", &object) != 0 || vm_invoke(object, "NumToText", VM_METHOD, &amount, 1, words) != 0
        || vm_variant_get_string(words, &text) != 0) {
        fprintf(stderr, "Error %d: %s\n", vm_last_error_number(), vm_last_error_description());
        return 1;
    }
    puts(text);
    vm_string_free(text);
    vm_variant_free(words);
    vm_variant_free(amount);
    vm_object_release(object);
    return 0;
}
