#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vm::platform::spool {

/// One job being written into a spool-directory printer's folder. Its bytes go to a
/// hidden staging file (".job-*.staging"); publish() syncs it and renames it, without
/// replacing anything, to job-NNNN.<extension> under the first number above every job
/// already in the folder (at least four digits: job-0001, job-0002, ..., job-10000),
/// then writes job-NNNN.json with the document name. A reader therefore never sees half
/// a job, and a job is complete once its .json exists. A job that is not published
/// leaves nothing behind. Failures throw std::system_error.
class SpoolJobFile {
public:
    SpoolJobFile(std::filesystem::path printerFolder, std::string extension);
    ~SpoolJobFile();
    SpoolJobFile(const SpoolJobFile&) = delete;
    SpoolJobFile& operator=(const SpoolJobFile&) = delete;

    void write(std::string_view bytes);
    /// Publishes the job and returns its number; `copies` other than 1 is written into
    /// its .json as "copies", `sides` when there is one as "sides", and `ticket` when
    /// there is one as "ticket" (by which its submitter finds the job again, see
    /// TrackedJob.h).
    int publish(
        std::u16string_view documentName, int copies = 1, std::string_view sides = {}, std::string_view ticket = {});

    /// The job file's name for a number: "job-0007.raw".
    static std::string jobFileName(int number, std::string_view extension);

private:
    void flush();
    void discard();

    std::filesystem::path m_folder;
    std::string m_extension;
    std::filesystem::path m_staging;
    int m_fd = -1;
    std::string m_buffer;
};

}  // namespace vm::platform::spool
