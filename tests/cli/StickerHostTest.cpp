#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempRoot.h"

using nlohmann::json;

namespace {

// Runs the requests through the real `vm003 host --headless` with a private root and
// temporary folder, and returns one parsed response per request.
std::vector<json> runHost(const vm::test::TempRoot& root, const std::vector<std::string>& requests)
{
    const auto in = root.path() / "requests.jsonl";
    const auto out = root.path() / "responses.jsonl";
    {
        std::ofstream file(in);
        for (const auto& request : requests)
            file << request << "\n";
    }
    std::filesystem::create_directories(root.path() / "tmp");
    std::filesystem::create_directories(root.path() / "spool");
    const std::string command = "VM003_ROOT='" + root.path().string() + "' TMPDIR='" + (root.path() / "tmp").string()
        + "' VM003_SPOOL_DIR='" + (root.path() / "spool").string()
        + "' VM003_CALCULATOR= '" VM003_BINARY "' host --headless < '" + in.string() + "' > '" + out.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<json> responses;
    std::ifstream file(out);
    for (std::string line; std::getline(file, line);)
        responses.push_back(json::parse(line));
    return responses;
}

std::vector<std::string> formsOf(const json& windows)
{
    std::vector<std::string> names;
    for (const auto& window : windows["windows"])
        names.push_back(window["form"].get<std::string>());
    return names;
}

}  // namespace

TEST(StickerHost, StickerPrintOpensTheWindowInEveryEditionAndShowPreviewsTheStickers)
{
    vm::test::TempRoot root;
    const std::vector<std::string> requests = {
        R"({"op": "create", "progid": "VM003.Class1"})",
        R"({"op": "create", "progid": "vm.Class1"})",
        R"({"op": "create", "progid": "VRepoD.Class1"})",
        R"({"op": "call", "object": 1, "member": "StickerPrint", "args": []})",
        R"({"op": "windows"})",
        R"({"op": "call", "object": 2, "member": "stickerprint", "args": []})",
        R"({"op": "call", "object": 3, "member": "StickerPrint", "args": []})",
        R"({"op": "windows"})",
        R"({"op": "click", "window": 1, "control": "JeweledButton1"})",
        R"({"op": "set", "window": 1, "control": "Atxt", "index": 0, "prop": "Text", "value": "AB"})",
        R"({"op": "set", "window": 1, "control": "Atxt", "index": 1, "prop": "Text", "value": "CDEFG"})",
        R"({"op": "set", "window": 1, "control": "TxMaxFLenth", "prop": "Text", "value": "4"})",
        R"({"op": "set", "window": 1, "control": "TxSp", "prop": "Text", "value": "2"})",
        R"({"op": "set", "window": 1, "control": "TxCol", "prop": "Text", "value": "3"})",
        R"({"op": "set", "window": 1, "control": "TxRow", "prop": "Text", "value": "2"})",
        R"({"op": "set", "window": 1, "control": "TxBlank", "prop": "Text", "value": "1"})",
        R"({"op": "click", "window": 1, "control": "OPF", "index": 2})",
        R"({"op": "click", "window": 1, "control": "JBshow"})",
        R"({"op": "windows"})",
        R"({"op": "richtext", "window": 2, "control": "Rt1"})",
        R"({"op": "shown"})",
    };
    const std::vector<json> responses = runHost(root, requests);
    ASSERT_EQ(responses.size(), requests.size());
    for (size_t i = 0; i < responses.size(); ++i)
        EXPECT_TRUE(responses[i]["ok"].get<bool>()) << requests[i] << " -> " << responses[i].dump();

    for (const size_t call : { 3, 5, 6 })
        EXPECT_EQ(responses[call]["result"], json({ { "t", "Empty" } })) << requests[call];
    const json sticker = responses[4]["windows"];
    ASSERT_EQ(sticker.size(), 1u);
    EXPECT_EQ(sticker[0]["form"], "Frm0010Sticker");
    EXPECT_EQ(sticker[0]["caption"], " ");
    EXPECT_EQ(sticker[0]["visible"], true);
    EXPECT_EQ(responses[7], responses[4]);

    EXPECT_EQ(formsOf(responses[18]), (std::vector<std::string> { "Frm0010Sticker", "FrmReport" }));
    EXPECT_EQ(responses[18]["windows"][1]["visible"], true);
    EXPECT_EQ(responses[19]["text"].get<std::string>(),
        "AB    AB    AB    \r\nCDEF  CDEF  CDEF  \r\n\r\n\r\n"
        "AB    AB    AB    \r\nCDEF  CDEF  CDEF  \r\n\f");
    EXPECT_EQ(responses[20]["shown"], json::array());

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(root.path() / "tmp" / "TempDir"))
        files.push_back(entry.path());
    EXPECT_EQ(files.size(), 1u);
}
