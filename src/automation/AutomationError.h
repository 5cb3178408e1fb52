#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vm::automation {

/// Run-time error numbers of the automation platform that this component raises.
namespace err {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIoError = 57;
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int ObjectRequired = 424;
inline constexpr int CannotCreateObject = 429;
inline constexpr int AutomationFailure = 440;
inline constexpr int ArgumentNotOptional = 449;
inline constexpr int WrongArgumentCount = 450;
inline constexpr int PropertyNotDefined = 451;
inline constexpr int UnknownMember = 438;
}  // namespace err

/// The platform's standard text for an error number; "Application-defined or
/// object-defined error" for numbers it does not know.
std::u16string_view errorText(int number);

/// An automation error as the host sees it: number, source (the project name of the
/// raising edition, filled in by the dispatcher when empty) and description.
class AutomationError : public std::runtime_error {
public:
    AutomationError(int number, std::u16string description = {}, std::u16string source = {});

    int number() const { return m_number; }
    const std::u16string& description() const { return m_description; }
    const std::u16string& source() const { return m_source; }
    void setSource(std::u16string source) { m_source = std::move(source); }
    /// The file or folder a file error is about (empty for other errors), so that a
    /// message can name it; the description stays the platform's.
    const std::u16string& fileName() const { return m_fileName; }
    void setFileName(std::u16string fileName) { m_fileName = std::move(fileName); }

private:
    int m_number;
    std::u16string m_description;
    std::u16string m_source;
    std::u16string m_fileName;
};

/// Raises the platform error `number` with its standard text.
[[noreturn]] void raise(int number);

}  // namespace vm::automation
