#include "platform/ui/Ui.h"

namespace vm::platform::ui {

FileDialogOutcome chosenPath(std::u16string path, const FileDialogRequest& request)
{
    // The buffer holds the path plus its NUL, so a 10-unit path needs 11; a buffer size of 0 means
    // no limit.
    const auto needed = static_cast<int32_t>(path.size() + 1);
    if (request.fileBufferSize > 0 && needed > request.fileBufferSize)
        return { std::nullopt, filedialog::BufferTooSmall, needed };
    return { std::move(path) };
}

}  // namespace vm::platform::ui
