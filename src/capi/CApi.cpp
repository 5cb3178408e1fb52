/*
 * Exposes automation objects and values to C callers through opaque structs. vm_object holds a
 * shared reference to an Object and vm_variant holds a Variant. Each function that can fail runs
 * inside guarded, which turns an exception into an error number and stores it as the calling
 * thread's last error. Objects are created for the single edition fixed at build time by
 * VM_EDITION.
 */
#include <cstring>
#include <memory>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "capi/vm003.h"
#include "forms/Application.h"
#include "frontend/qt/DesktopSession.h"
#include "server/ObjectFactory.h"

using namespace vm::automation;

// Each vm_object is one shared reference, so vm_object_release drops only that reference, and a
// value or another vm_object can keep the same object alive.
struct vm_object {
    std::shared_ptr<Object> object;
};

struct vm_variant {
    Variant value;
};

namespace {

#ifndef VM_EDITION
#error "VM_EDITION names the edition this library serves"
#endif
// The macro's number is cast straight to Edition, so it must be one of that enum's values.
constexpr vm::settings::Edition ServedEdition = static_cast<vm::settings::Edition>(VM_EDITION);

struct LastError {
    int number = 0;
    std::string source;
    std::string description;
};

LastError& lastError()
{
    // Because this record is thread_local, errors on one thread never overwrite another thread's.
    thread_local LastError error;
    return error;
}

// Runs `body`, turning an automation error into its number and the thread's last error.
template <typename Body> int guarded(Body&& body)
{
    try {
        body();
        // Success returns 0 without clearing the last error, so vm_last_error_* keep describing
        // the most recent failure.
        return 0;
    } catch (const AutomationError& error) {
        lastError() = { error.number(), toUtf8(error.source()), toUtf8(error.description()) };
    } catch (const std::exception& error) {
        // Any other standard exception becomes err::AutomationFailure with source "vm003" and its
        // what() text.
        lastError() = { err::AutomationFailure, "vm003", error.what() };
    }
    return lastError().number;
}

}  // namespace

extern "C" {

int vm_create(const char* progid, vm_object** out)
{
    return guarded([&] {
        vm::frontend::qt::startDesktopIfDisplay();
        // A null progid is passed on as an empty name.
        auto object = vm::server::createObject(fromUtf8(progid ? progid : ""), ServedEdition);
        *out = new vm_object { std::move(object) };
    });
}

int vm_invoke(
    vm_object* object, const char* member, vm_invoke_kind kind, vm_variant** args, size_t count, vm_variant* result)
{
    return guarded([&] {
        if (!object || !object->object)
            raise(err::ObjectNotSet);
        std::vector<Variant> values;
        // A null argument slot is passed as Missing, like an omitted optional argument.
        for (size_t i = 0; i < count; ++i)
            values.push_back(args[i] ? args[i]->value : Variant::missing());
        // The cast keeps the number, so vm_invoke_kind's order must match InvokeKind's;
        // vm_variant_type relies on the same match with vm_type.
        const auto invokeKind = static_cast<InvokeKind>(kind);
        Variant value = object->object->invoke(fromUtf8(member ? member : ""), invokeKind, values);
        // invoke may change values, so each non-null slot gets its value back; null slots are
        // skipped.
        for (size_t i = 0; i < count; ++i) {
            if (args[i])
                args[i]->value = values[i];
        }
        if (result)
            result->value = std::move(value);
    });
}

void vm_object_release(vm_object* object)
{
    delete object;
}

vm_variant* vm_variant_new(void)
{
    return new vm_variant;
}

void vm_variant_free(vm_variant* value)
{
    delete value;
}

void vm_variant_clear(vm_variant* value)
{
    value->value = Variant();
}

vm_type vm_variant_type(const vm_variant* value)
{
    return static_cast<vm_type>(value->value.type());
}

void vm_variant_set_null(vm_variant* value)
{
    value->value = Variant::null();
}

void vm_variant_set_missing(vm_variant* value)
{
    value->value = Variant::missing();
}

void vm_variant_set_bool(vm_variant* value, int flag)
{
    value->value = flag != 0;
}

void vm_variant_set_long(vm_variant* value, int32_t number)
{
    value->value = number;
}

void vm_variant_set_double(vm_variant* value, double number)
{
    value->value = number;
}

void vm_variant_set_string(vm_variant* value, const char* utf8)
{
    value->value = fromUtf8(utf8 ? utf8 : "");
}

void vm_variant_set_string_n(vm_variant* value, const char* utf8, size_t length)
{
    value->value = fromUtf8(utf8 ? std::string_view(utf8, length) : std::string_view());
}

void vm_variant_set_object(vm_variant* value, vm_object* object)
{
    // The variant shares the object's ownership; a null object gives an object value that holds
    // nothing, which vm_variant_get_object rejects.
    value->value = object ? object->object : std::shared_ptr<Object>();
}

int vm_variant_get_long(const vm_variant* value, int32_t* out)
{
    return guarded([&] { *out = CLng(value->value); });
}

int vm_variant_get_double(const vm_variant* value, double* out)
{
    return guarded([&] { *out = CDbl(value->value); });
}

int vm_variant_get_string_n(const vm_variant* value, char** out, size_t* length)
{
    return guarded([&] {
        const std::string text = toUtf8(CStr(value->value));
        // The copy comes from malloc, so vm_string_free must release it with free. The extra byte
        // holds the terminating NUL, which follows any NULs inside the text.
        char* copy = static_cast<char*>(std::malloc(text.size() + 1));
        if (!copy)
            raise(7);  // Out of memory
        std::memcpy(copy, text.c_str(), text.size() + 1);
        *out = copy;
        if (length)
            *length = text.size();
    });
}

int vm_variant_get_string(const vm_variant* value, char** out)
{
    return vm_variant_get_string_n(value, out, nullptr);
}

int vm_variant_get_object(const vm_variant* value, vm_object** out)
{
    return guarded([&] {
        // Both a value that is no object and an object value holding nothing raise
        // err::ObjectRequired.
        if (!value->value.isObject() || !value->value.object())
            raise(err::ObjectRequired);
        *out = new vm_object { value->value.object() };
    });
}

void vm_string_free(char* text)
{
    std::free(text);
}

void vm_variant_set_array(vm_variant* value, vm_variant* const* items, size_t count, int32_t lbound)
{
    SafeArray array { lbound, {} };
    array.items.reserve(count);
    // A null item becomes Empty; the lower bound is stored but does not change how items are
    // indexed.
    for (size_t i = 0; i < count; ++i)
        array.items.push_back(items[i] ? items[i]->value : Variant());
    value->value = std::move(array);
}

size_t vm_variant_array_count(const vm_variant* value)
{
    return value->value.isArray() ? value->value.array().items.size() : 0;
}

int32_t vm_variant_array_lbound(const vm_variant* value)
{
    return value->value.isArray() ? value->value.array().lbound : 0;
}

int vm_variant_array_get(const vm_variant* value, size_t index, vm_variant* out)
{
    return guarded([&] {
        if (!value->value.isArray())
            raise(err::TypeMismatch);
        const auto& items = value->value.array().items;
        if (index >= items.size())
            raise(err::SubscriptOutOfRange);
        // The index counts from 0 whatever the lower bound, so with lbound 1 and three items,
        // index 0 is element 1 and index 3 raises SubscriptOutOfRange.
        out->value = items[index];
    });
}

int vm_last_error_number(void)
{
    return lastError().number;
}

const char* vm_last_error_source(void)
{
    // The pointer points into the thread's own record and is replaced by that thread's next
    // failure.
    return lastError().source.c_str();
}

const char* vm_last_error_description(void)
{
    return lastError().description.c_str();
}

int vm_do_events(void)
{
    return guarded([] {
        vm::frontend::qt::processPendingEvents();
        vm::forms::Application::current().collect();
    });
}

int vm_run_loop(void)
{
    return guarded([] { vm::frontend::qt::runUntilWindowsClose(); });
}

}  // extern "C"
