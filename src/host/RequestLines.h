#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace vm::host {

/// Cuts what a host writes into request lines as it arrives. A line longer than
/// MaxRequestBytes is never kept whole: the bytes past the limit are dropped as they come,
/// and the line is given on only as one that was too long, so a host that sends a huge
/// line costs no more memory than the limit.
class RequestLines {
public:
    static constexpr size_t MaxRequestBytes = size_t { 8 } << 20;

    struct Line {
        std::string text;
        bool tooLong = false;
    };

    /// Takes the next bytes read.
    void add(std::string_view bytes);
    /// The input ended: a last line without its line end is complete.
    void end();
    /// The next complete line, in order; nullopt until one is complete.
    std::optional<Line> next();

private:
    void finishLine();

    std::deque<Line> m_complete;
    std::string m_line;  // the line being read, up to the limit
    bool m_tooLong = false;  // the line being read passed the limit: its rest is dropped
};

}  // namespace vm::host
