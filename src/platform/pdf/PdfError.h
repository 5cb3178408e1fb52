#pragma once

#include <stdexcept>

namespace vm::platform::pdf {

/// A PDF that cannot be read or written.
class PdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vm::platform::pdf
