/* Calls members of VM003.Class1 through the C interface: a result, a by-reference
 * argument written back, and an automation error.
 * Build: cc call-members.c -I/usr/include -lvm003 (or against a build: -Isrc/capi -Lbuild/src/capi) */
#include <stdio.h>
#include <vm003.h>

static void print_string(const vm_variant* value)
{
    char* text = NULL;
    if (vm_variant_get_string(value, &text) == 0) {
        printf("%s\n", text);
        vm_string_free(text);
    }
}

int main(void)
{
    vm_object* c = NULL;
    if (vm_create("VM003.Class1", &c) != 0) {
        fprintf(stderr, "Error %d: %s\n", vm_last_error_number(), vm_last_error_description());
        return 1;
    }
    vm_variant* amount = vm_variant_new();
    vm_variant* result = vm_variant_new();
    vm_variant_set_double(amount, 1234.56);
    if (vm_invoke(c, "NumToText", VM_METHOD, &amount, 1, result) == 0)
        print_string(result); /* One Thousand Two Hundred Thirty-Four and Fifty-Six Paisa Only */

    /* TxtL's width is ByRef As Integer: 4.6 comes back as 5. */
    vm_variant* text = vm_variant_new();
    vm_variant* width = vm_variant_new();
    vm_variant_set_string(text, "AB");
    vm_variant_set_double(width, 4.6);
    vm_variant* args[] = { text, width };
    int32_t written = 0;
    if (vm_invoke(c, "TxtL", VM_METHOD, args, 2, result) == 0 && vm_variant_get_long(width, &written) == 0)
        printf("width written back: %d\n", written);

    vm_variant_set_long(amount, 13);
    if (vm_invoke(c, "MonName", VM_METHOD, &amount, 1, result) != 0)
        printf("Error %d from %s: %s\n", vm_last_error_number(), vm_last_error_source(), vm_last_error_description());

    vm_variant_free(amount);
    vm_variant_free(text);
    vm_variant_free(width);
    vm_variant_free(result);
    vm_object_release(c);
    return 0;
}
