/*
 * Tests how a CaptureFolder takes files dropped into a folder, hands each to a JobHandler under a
 * job name no earlier job took, and files it in done/ or, with a .reason file, in failed/. Between
 * claim and filing, a file waits in .work/claimed, with a reference in .work/tickets or a reason
 * in .work/reasons, and recover() finishes what a killed run left there without sending a job to
 * the printer twice. FakeHandler records each call and can be told to fail, to write a PDF where
 * output() points, to require a kept reference, or to answer fate() from a map. Each test builds
 * its folders under a TempRoot and checks results on disk and in the log stream.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>

#include "capture/CaptureFolder.h"
#include "platform/fs/Files.h"
#include "support/TempRoot.h"

namespace {

namespace stdfs = std::filesystem;
using vm::capture::CaptureFolder;
using vm::capture::JobOutcome;
using vm::platform::spool::JobFate;

// Handles every file as told, keeping the reference `reference` first when it is set,
// and answers for earlier jobs from `fates`.
class FakeHandler final : public vm::capture::JobHandler {
public:
    // Folder for the PDFs; while it is empty, output() gives nullopt and handle writes nothing.
    std::optional<stdfs::path> pdfs;
    bool fails = false;
    // When not empty, handle calls keep on it first and fails the job if keep returns false.
    std::string reference;
    // Looked up with at(), so asking about a reference that has no entry throws std::out_of_range.
    std::map<std::string, JobFate> fates;
    // Job names as CaptureFolder chose them, which can differ from the dropped file's name, for
    // example bill-2.prn.
    std::vector<std::string> handled;
    std::vector<std::string> contents;  // what each file read held

    // Records the call before anything else, so failed jobs are counted and their contents read
    // too.
    JobOutcome handle(
        const stdfs::path& file, const std::string& job, const vm::platform::spool::KeepJobReference& keep) override
    {
        handled.push_back(job);
        contents.push_back(vm::platform::fs::readBytes(file));
        if (!reference.empty() && !keep(reference))
            return { false, "the reference was not kept" };
        if (fails)
            return { false, "Error 7: " + file.string() + " is larger than 2 GB" };
        // Staged beside it under a longer name, as the PDF writer does.
        if (pdfs)
            vm::platform::fs::writeBytesAtomically(*output(job), "a PDF");
        return { true, "wrote it" };
    }
    // The fixed why text is what the Unknown case expects to see quoted in its log line.
    JobFate fate(const std::string& asked, std::string& why) override
    {
        why = "the spooler forgot it";
        return fates.at(asked);
    }
    std::optional<stdfs::path> output(const std::string& job) const override
    {
        if (!pdfs)
            return std::nullopt;
        // Example: job bill-2.prn gives PDFS/bill-2.pdf; a job with no extension just gets .pdf
        // appended.
        return *pdfs / stdfs::path(job).replace_extension(".pdf");
    }
};

std::string read(const stdfs::path& path)
{
    return vm::platform::fs::readBytes(path);
}

// std::ofstream creates no missing folders, so writes into .work/ come only after a CaptureFolder
// has been built on the folder.
void write(const stdfs::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// Accepted names include ones with no extension (LPT1, tmp) and upper-case extensions, while
// hidden names, backup and partial-download suffixes, .tmp in any case, the folder's own done and
// failed, and the empty name are all refused.
TEST(CaptureFolder, TellsFilesToHandleFromHiddenAndTemporaryOnes)
{
    const std::pair<const char*, bool> cases[] = {
        { "bill.prn", true },
        { "LPT1", true },
        { "report.PRN", true },
        { ".bill.prn", false },
        { ".work", false },
        { "bill.prn~", false },
        { "bill.tmp", false },
        { "bill.TMP", false },
        { "bill.prn.part", false },
        { "bill.partial", false },
        { "bill.crdownload", false },
        { ".bill.prn.swp", false },
        { "done", false },
        { "failed", false },
        { "tmp", true },
        { "", false },
    };
    // Streams the name into any failure message so the failing case can be identified.
    for (const auto& [name, wanted] : cases)
        EXPECT_EQ(CaptureFolder::isJobName(name), wanted) << name;
}

TEST(CaptureFolder, MovesEachFileOnOnceUnderANameNoEarlierJobTook)
{
    vm::test::TempRoot root;
    const stdfs::path in = root.path() / "in";
    stdfs::create_directories(in);
    CaptureFolder folder(in);
    FakeHandler handler;
    std::ostringstream log;

    write(in / "bill.prn", "one");
    // Take number two finds done/bill.prn taken and so hands the job on as bill-2.prn; the log
    // shows both names.
    folder.take("bill.prn", handler, log);
    write(in / "bill.prn", "two");
    folder.take("bill.prn", handler, log);
    folder.take("bill.prn", handler, log);  // gone: nothing happens
    folder.take("notes.tmp", handler, log);  // not a file to handle

    EXPECT_EQ(handler.handled, (std::vector<std::string> { "bill.prn", "bill-2.prn" }));
    EXPECT_EQ(handler.contents, (std::vector<std::string> { "one", "two" }));
    EXPECT_EQ(read(in / "done" / "bill.prn"), "one");
    EXPECT_EQ(read(in / "done" / "bill-2.prn"), "two");
    // Only a renamed job logs "(as JOB)"; a job keeping its file's name logs the name alone.
    EXPECT_EQ(log.str(), "bill.prn: wrote it; moved to done/\nbill.prn (as bill-2.prn): wrote it; moved to done/\n");
    EXPECT_TRUE(stdfs::is_empty(in / ".work" / "claimed"));
}

// Worked case: bill.pdf already exists in out/, and the claimed bill-2.txt would write bill-2.pdf,
// so bill and bill-2 are both skipped and the job becomes bill-3.prn.
TEST(CaptureFolder, ChoosesAPdfNameThatNoOtherJobWrites)
{
    vm::test::TempRoot root;
    const stdfs::path in = root.path() / "in";
    const stdfs::path out = root.path() / "out";
    stdfs::create_directories(in);
    stdfs::create_directories(out);
    CaptureFolder folder(in);
    FakeHandler handler;
    handler.pdfs = out;
    std::ostringstream log;
    write(out / "bill.pdf", "an earlier PDF");
    write(in / ".work" / "claimed" / "bill-2.txt", "claimed, its PDF not written yet");
    write(in / "bill.prn", "new");
    folder.take("bill.prn", handler, log);
    EXPECT_EQ(handler.handled, (std::vector<std::string> { "bill-3.prn" }));
    // The earlier PDF must be left untouched.
    EXPECT_EQ(read(out / "bill.pdf"), "an earlier PDF");
}

// An older bad.prn.reason already sits in failed/, so the failing job is filed as bad-2.prn beside
// bad-2.prn.reason.
TEST(CaptureFolder, PutsAFileThatFailsInFailedWithItsReason)
{
    vm::test::TempRoot root;
    const stdfs::path in = root.path() / "in";
    stdfs::create_directories(in / "failed");
    write(in / "failed" / "bad.prn.reason", "an older file's reason");
    CaptureFolder folder(in);
    FakeHandler handler;
    handler.fails = true;
    std::ostringstream log;
    write(in / "bad.prn", "x");
    folder.take("bad.prn", handler, log);
    // The reason names the file where it was put, not where it waited.
    EXPECT_EQ(
        read(in / "failed" / "bad-2.prn.reason"), "Error 7: " + (in / "bad.prn").string() + " is larger than 2 GB\n");
    // The reason file ends its text with a newline, while the log line carries the same text
    // inline.
    EXPECT_EQ(read(in / "failed" / "bad-2.prn"), "x");
    EXPECT_EQ(log.str(),
        "bad.prn (as bad-2.prn): failed: Error 7: " + (in / "bad.prn").string()
            + " is larger than 2 GB; moved to failed/ with bad-2.prn.reason\n");
}

// Every file named after a job (the PDF's temporary file NAME.pdf.vm003-XXXXXX, the
// reason's, failed/NAME.reason) must fit in 255 bytes: a long name is cut to 238,
// keeping its extension and whole UTF-8 characters.
TEST(CaptureFolder, TakesAFileWhoseNameIsTooLongForTheFilesMadeOfIt)
{
    // Two bytes of UTF-8, so any cut that falls between them would leave half a character.
    const std::string e = "\xC3\xA9";  // é
    std::string accented = "a";
    for (int i = 0; i < 125; ++i)
        accented += e;
    std::string accentedJob = "a";
    for (int i = 0; i < 116; ++i)
        accentedJob += e;
    // Worked cuts: 239 x plus .prn (243 bytes) keeps 234 x plus .prn (238); 255 y with no
    // extension keeps 238 y; "a" plus 125 é plus .prn (255 bytes) has 234 bytes of room before
    // .prn, but 1 + 2k is odd, so it keeps "a" plus 116 é, 233 bytes, for 237 in all.
    const std::pair<std::string, std::string> cases[] = {
        { std::string(239, 'x') + ".prn", std::string(234, 'x') + ".prn" },
        { accented + ".prn", accentedJob + ".prn" },
        { std::string(255, 'y'), std::string(238, 'y') },
        { std::string(100, 'z') + "." + std::string(150, 'w'), std::string(100, 'z') + "." + std::string(31, 'w') },
    };
    for (const auto& [name, job] : cases) {
        vm::test::TempRoot root;
        const stdfs::path in = root.path() / "in";
        const stdfs::path out = root.path() / "out";
        stdfs::create_directories(out);
        stdfs::create_directories(in);
        CaptureFolder folder(in);
        FakeHandler handler;
        handler.pdfs = out;
        std::ostringstream log;
        write(in / name, "first");
        // The first take succeeds under the shortened name; the second, made to fail, must land in
        // failed/ under yet another name within 238 bytes, beside its .reason file.
        folder.take(name, handler, log);
        handler.fails = true;
        write(in / name, "second");
        folder.take(name, handler, log);

        ASSERT_EQ(handler.handled.size(), 2u) << job;
        EXPECT_EQ(handler.handled[0], job);
        EXPECT_EQ(read(in / "done" / job), "first");
        EXPECT_EQ(read(*handler.output(job)), "a PDF");
        const std::string second = handler.handled[1];
        EXPECT_LE(second.size(), 238u) << second;
        EXPECT_EQ(read(in / "failed" / second), "second");
        EXPECT_TRUE(stdfs::exists(in / "failed" / (second + ".reason"))) << second;
        // rfind(..., 0) == 0 checks that the log begins with the first take's line.
        EXPECT_EQ(log.str().rfind(name + " (as " + job + "): wrote it; moved to done/\n", 0), 0u) << log.str();
        EXPECT_TRUE(stdfs::is_empty(in / ".work" / "claimed"));
    }
}

// A job that cannot be filed stays claimed with a line saying why; the watcher takes
// the next file, and the next start finishes it.
TEST(CaptureFolder, TakesTheNextFileWhenOneCannotBeFiled)
{
    // A regular file is put where a folder of the capture layout should be, so filing fails: done/
    // for a handled job, .work/reasons for a failed one.
    const std::pair<const char*, bool> cases[] = {
        { "done", false },  // handled, but done/ cannot take it
        { ".work/reasons", true },  // failed, but its reason cannot be written
    };
    for (const auto& [broken, fails] : cases) {
        vm::test::TempRoot root;
        const stdfs::path in = root.path() / "in";
        stdfs::create_directories(in);
        CaptureFolder folder(in);
        FakeHandler handler;
        handler.fails = fails;
        std::ostringstream log;
        stdfs::remove_all(in / broken);
        write(in / broken, "in the way");
        // next.prn meets the same obstacle, so it too stays claimed; the test shows that a stuck
        // job does not keep the next one from being taken.
        for (const char* name : { "bill.prn", "next.prn" }) {
            write(in / name, name);
            EXPECT_NO_THROW(folder.take(name, handler, log)) << broken;
        }
        EXPECT_EQ(handler.handled, (std::vector<std::string> { "bill.prn", "next.prn" })) << broken;
        EXPECT_NE(log.str().find("bill.prn: "), std::string::npos) << log.str();
        EXPECT_NE(log.str().find("; left in .work/claimed until the next start: cannot "), std::string::npos)
            << log.str();
        EXPECT_EQ(read(in / ".work" / "claimed" / "next.prn"), "next.prn") << broken;

        // With the folder restored, recover must file both stuck jobs under their own names.
        stdfs::remove(in / broken);
        stdfs::create_directories(in / broken);
        std::ostringstream restart;
        folder.recover(handler, restart);
        const stdfs::path endsIn = in / (fails ? "failed" : "done");
        EXPECT_EQ(read(endsIn / "bill.prn"), "bill.prn") << broken << ": " << restart.str();
        EXPECT_EQ(read(endsIn / "next.prn"), "next.prn") << broken << ": " << restart.str();
    }
}

// Covers claim with reason (a.prn), claim alone (b.prn) and a too-long claimed name; failed/ is
// replaced by a file so that only a.prn cannot be finished.
TEST(CaptureFolder, FinishesTheOtherJobsWhenOneCannotBeFinishedAtTheRestart)
{
    vm::test::TempRoot root;
    const stdfs::path in = root.path() / "in";
    stdfs::create_directories(in);
    CaptureFolder folder(in);
    write(in / ".work" / "claimed" / "a.prn", "failed before");
    write(in / ".work" / "reasons" / "a.prn", "Error 7: too large\n");
    write(in / ".work" / "claimed" / "b.prn", "unfinished");
    // Claimed by an older watcher under a name too long for its PDF's temporary file.
    const std::string longName = std::string(250, 'c') + ".prn";
    write(in / ".work" / "claimed" / longName, "long");
    stdfs::remove_all(in / "failed");
    write(in / "failed", "in the way");
    // fates stays empty: a call to fate would throw and fail EXPECT_NO_THROW, so no job here may
    // need one.
    FakeHandler handler;
    handler.pdfs = root.path();
    std::ostringstream log;
    EXPECT_NO_THROW(folder.recover(handler, log));
    EXPECT_NE(log.str().find("a.prn: left in .work/claimed until the next start: cannot "), std::string::npos)
        << log.str();
    // a.prn's claim and reason must both survive, so the next start can still file it as failed.
    EXPECT_EQ(read(in / ".work" / "claimed" / "a.prn"), "failed before");
    EXPECT_EQ(read(in / ".work" / "reasons" / "a.prn"), "Error 7: too large\n");
    EXPECT_EQ(read(in / "done" / "b.prn"), "unfinished");
    const std::string shortened = std::string(234, 'c') + ".prn";
    EXPECT_EQ(read(in / "done" / shortened), "long") << log.str();
    EXPECT_TRUE(stdfs::exists(root.path() / (std::string(234, 'c') + ".pdf")));
}

// Whoever may drop files into the folder must not get a PDF of a file they may not read
// by dropping a link to it; nor may a pipe or a device be read.
TEST(CaptureFolder, MovesLinksAndPipesToFailedUnread)
{
    // name is the entry placed in the folder; is is the kind of file the reason must name.
    struct Case {
        const char* name;
        const char* is;
    };
    const Case cases[] = {
        { "secret.prn", "a symbolic link" },  // to a file only its owner may read
        { "dangling.prn", "a symbolic link" },
        { "folder.prn", "a symbolic link" },
        { "pipe.prn", "a named pipe" },
    };
    vm::test::TempRoot root;
    const stdfs::path in = root.path() / "in";
    stdfs::create_directories(in);
    // Only its owner may read the target, so a PDF of it would leak it to whoever dropped the
    // link.
    write(root.path() / "secret", "the secret");
    stdfs::permissions(root.path() / "secret", stdfs::perms::owner_read | stdfs::perms::owner_write);
    stdfs::create_symlink(root.path() / "secret", in / "secret.prn");
    stdfs::create_symlink(root.path() / "missing", in / "dangling.prn");
    stdfs::create_directory_symlink(root.path(), in / "folder.prn");
    ASSERT_EQ(::mkfifo((in / "pipe.prn").c_str(), 0644), 0);
    CaptureFolder folder(in);
    FakeHandler handler;
    for (const auto& c : cases) {
        std::ostringstream log;
        // The type is read before take, so the check below can show the link or pipe itself was
        // moved into failed/ and not its target.
        const auto type = stdfs::symlink_status(in / c.name).type();
        folder.take(c.name, handler, log);
        const std::string reason = "Error: " + (in / c.name).string() + " is " + c.is + ", not a regular file";
        EXPECT_EQ(
            log.str(), std::string(c.name) + ": failed: " + reason + "; moved to failed/ with " + c.name + ".reason\n");
        EXPECT_EQ(read(in / "failed" / (std::string(c.name) + ".reason")), reason + "\n");
        EXPECT_EQ(stdfs::symlink_status(in / "failed" / c.name).type(), type) << c.name;
    }
    // None of these may reach the handler, so nothing is read through them.
    EXPECT_TRUE(handler.handled.empty());
}

// Two watchers may write PDFs into one folder; neither may remove a temporary file of a
// PDF the other is writing. Only a watcher alone there removes what a killed run left.
TEST(CaptureFolder, RemovesHalfWrittenPdfsOnlyWhenNoOtherWatcherWritesBesideIt)
{
    // otherWatcher adds a second CaptureFolder on another folder whose PDFs go to the same out/;
    // removed is whether the leftover temporary file must be gone afterward.
    struct Case {
        bool otherWatcher;
        bool restart;  // the job is one a killed run left claimed; else it arrives
        bool removed;
    };
    // Only a restart with no other watcher removes the half-written file; a job that merely
    // arrives never does.
    const Case cases[] = {
        { false, true, true },
        { true, true, false },
        { true, false, false },
        { false, false, false },
    };
    for (const auto& c : cases) {
        vm::test::TempRoot root;
        const stdfs::path in = root.path() / "in";
        const stdfs::path out = root.path() / "out";
        for (const char* folder : { "in", "out", "other" })
            stdfs::create_directories(root.path() / folder);
        FakeHandler handler;
        handler.pdfs = out;
        std::ostringstream log;
        // Kept in an optional so that it exists, and holds its folder, only in the cases that need
        // it.
        std::optional<CaptureFolder> other;
        if (c.otherWatcher) {
            other.emplace(root.path() / "other");
            other->recover(handler, log);
        }
        // Named as a temporary file beside bill.pdf, the PDF this bill's job would write.
        const stdfs::path staging = out / "bill.pdf.vm003-Ab12Cd";
        write(staging, "half a PDF");
        CaptureFolder folder(in);
        if (c.restart) {
            write(in / ".work" / "claimed" / "bill.prn", "the bill");
            folder.recover(handler, log);
        } else {
            folder.recover(handler, log);
            write(in / "bill.prn", "the bill");
            folder.take("bill.prn", handler, log);
        }
        EXPECT_EQ(read(in / "done" / "bill.prn"), "the bill") << log.str();
        EXPECT_EQ(stdfs::exists(staging), !c.removed) << c.otherWatcher << c.restart;
    }
}

// The handler only succeeds if keep(reference) works; once filed, .work/tickets must be empty
// again.
TEST(CaptureFolder, KeepsAJobsReferenceOnlyWhileItIsBeingHandled)
{
    vm::test::TempRoot root;
    const stdfs::path in = root.path() / "in";
    stdfs::create_directories(in);
    CaptureFolder folder(in);
    FakeHandler handler;
    handler.reference = R"({"cups":"q","job":7})";
    std::ostringstream log;
    write(in / "bill.prn", "x");
    folder.take("bill.prn", handler, log);
    EXPECT_TRUE(stdfs::exists(in / "done" / "bill.prn"));
    EXPECT_TRUE(stdfs::is_empty(in / ".work" / "tickets"));
}

// A restart finds claims an earlier run left, each as it was at the kill, and finishes
// them: handled again only where no job could have reached the printer.
TEST(CaptureFolder, FinishesWhatAnEarlierRunLeftWithoutSendingAJobTwice)
{
    struct Case {
        // What an earlier run left for bill.prn decides whether recover may hand it on again or
        // has to ask the handler's fate first.
        const char* left;  // "claim", "ticket" (claim and reference) or "reason" (claim and reason)
        JobFate fate;
        bool handledAgain;
        const char* endsIn;
        const char* logLine;
    };
    const Case cases[] = {
        { "claim", JobFate::Received, true, "done",
            "bill.prn (unfinished before the restart): wrote it; moved to done/\n" },
        { "ticket", JobFate::Received, false, "done",
            "bill.prn: handed to the printer before the restart; moved to done/\n" },
        { "ticket", JobFate::NotReceived, true, "done",
            "bill.prn (its job never reached the printer before the restart): wrote it; moved to done/\n" },
        { "ticket", JobFate::Unknown, false, "failed",
            "bill.prn: failed: it may have been printed: the watcher stopped "
            "while handing it to the printer, and the spooler forgot it; "
            "to print it again, put it back into " },
        { "reason", JobFate::Received, false, "failed",
            "bill.prn: failed before the restart: Error 7: too large; moved "
            "to failed/ with bill.prn.reason\n" },
    };
    for (const auto& c : cases) {
        vm::test::TempRoot root;
        const stdfs::path in = root.path() / "in";
        stdfs::create_directories(in);
        {
            CaptureFolder first(in);
        }
        write(in / ".work" / "claimed" / "bill.prn", "the bill");
        const std::string left = c.left;
        if (left == "ticket")
            write(in / ".work" / "tickets" / "bill.prn", "job 7\n");
        if (left == "reason")
            write(in / ".work" / "reasons" / "bill.prn", "Error 7: too large\n");
        // What jobs that had moved on left behind.
        write(in / ".work" / "tickets" / "gone.prn", "job 6\n");
        write(in / "failed" / "old.prn", "old");
        write(in / ".work" / "reasons" / "old.prn", "Error 5: old\n");

        CaptureFolder folder(in);
        FakeHandler handler;
        handler.fates["job 7"] = c.fate;
        std::ostringstream log;
        folder.recover(handler, log);

        EXPECT_EQ(handler.handled.size(), c.handledAgain ? 1u : 0u) << c.left;
        EXPECT_EQ(read(in / c.endsIn / "bill.prn"), "the bill") << c.left;
        // Compared as a prefix, because the Unknown line goes on with a path.
        EXPECT_EQ(log.str().rfind(c.logLine, 0), 0u) << log.str();
        if (std::string(c.endsIn) == "failed") {
            EXPECT_TRUE(stdfs::exists(in / "failed" / "bill.prn.reason")) << c.left;
        }
        EXPECT_EQ(read(in / "failed" / "old.prn.reason"), "Error 5: old\n");
        // Whatever the case, no claim, ticket or reason may be left behind.
        for (const char* part : { "claimed", "tickets", "reasons" })
            EXPECT_TRUE(stdfs::is_empty(in / ".work" / part)) << c.left << " " << part;
    }
}

TEST(CaptureFolder, IsWatchedByOneProcessAndOnlyWhenItIsAFolder)
{
    vm::test::TempRoot root;
    const stdfs::path in = root.path() / "in";
    stdfs::create_directories(in);
    write(root.path() / "file", "x");
    // A missing path and a regular file are both refused with the same message.
    const std::pair<stdfs::path, const char*> refused[] = {
        { root.path() / "missing", " is not a folder" },
        { root.path() / "file", " is not a folder" },
    };
    for (const auto& [path, why] : refused) {
        try {
            CaptureFolder folder(path);
            // Reached only if the constructor returned instead of throwing.
            ADD_FAILURE() << path;
        } catch (const vm::capture::CaptureError& error) {
            EXPECT_EQ(std::string(error.what()), path.string() + why);
        }
    }
    CaptureFolder first(in);
    // While first is alive, a second instance on the same folder must throw.
    EXPECT_THROW(CaptureFolder second(in), vm::capture::CaptureError);
}

}  // namespace
