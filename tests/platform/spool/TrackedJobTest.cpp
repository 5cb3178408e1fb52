#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DeadCupsServer.h"
#include "platform/fs/Files.h"
#include "platform/spool/TrackedJob.h"
#include "support/TempRoot.h"

namespace {

namespace stdfs = std::filesystem;
using namespace vm::platform::spool;

TEST(TrackedJob, KeepsASpoolFolderJobsTicketBeforeTheJobAndFindsItAgain)
{
    vm::test::TempRoot root;
    const DriverTarget target { u"Dot", root.path() };
    std::string kept;
    const auto sent = submitDocument(
        target, u"bill.prn", "\x1b@bill", DocumentKind::Raw, 1, false, [&](const std::string& reference) {
            EXPECT_FALSE(stdfs::exists(root.path() / "job-0001.raw"));  // kept before the job is there
            kept = reference;
            return true;
        });
    ASSERT_TRUE(sent) << sent.reason();
    EXPECT_EQ(vm::platform::fs::readBytes(root.path() / "job-0001.raw"), "\x1b@bill");
    std::ifstream json(root.path() / "job-0001.json");
    const auto info = nlohmann::json::parse(json);
    EXPECT_EQ(info["document"], "bill.prn");
    EXPECT_EQ(nlohmann::json::parse(kept)["ticket"], info["ticket"]);

    std::string why;
    EXPECT_EQ(jobFate(kept, why), JobFate::Received);
    auto other = nlohmann::json::parse(kept);
    other["ticket"] = "0123";
    EXPECT_EQ(jobFate(other.dump(), why), JobFate::NotReceived);
    other["spool"] = (root.path() / "missing").string();
    EXPECT_EQ(jobFate(other.dump(), why), JobFate::Unknown);
    EXPECT_NE(why.find("missing"), std::string::npos) << why;
}

TEST(TrackedJob, SendsNothingWhenTheReferenceCannotBeKept)
{
    vm::test::TempRoot root;
    const auto sent = submitDocument({ u"Dot", root.path() }, u"bill.prn", "%PDF-", DocumentKind::Pdf, 1, false,
        [](const std::string&) { return false; });
    EXPECT_FALSE(sent);
    EXPECT_TRUE(stdfs::is_empty(root.path()));
}

TEST(TrackedJob, CannotTellTheFateOfAJobItCannotAskAbout)
{
    vm::test::useDeadCupsServer();
    const char* const references[] = { R"({"cups":"q","job":7})", "not a reference", R"({"cups":"q"})" };
    for (const char* reference : references) {
        std::string why;
        EXPECT_EQ(jobFate(reference, why), JobFate::Unknown) << reference;
        EXPECT_FALSE(why.empty()) << reference;
    }
}

}  // namespace
