/*
 * Tests the Class1 automation object in its three editions. It covers member tables, construction
 * side effects, property types, argument passing, error numbers and sources, INI and file helpers,
 * window centring and report preview. Each test makes a test::TempRoot first, because the
 * expectations find the newer editions' c/temp1 folder under that root and resolve paths such as
 * c:\temp1 there. Members are reached through invoke, get and put, and failures are read as
 * automation error numbers through errorOf. The preview tests also reset the shared module state
 * and inspect the forms the current Application holds.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "forms/Application.h"
#include "server/Class1.h"
#include "server/ObjectFactory.h"
#include "state/ModuleState.h"
#include "support/ErrorOf.h"
#include "support/RecordingObject.h"
#include "support/TempRoot.h"

using vm::test::errorOf;
using namespace vm;
using namespace vm::automation;
using settings::Edition;

namespace {

// Passes a copy of the arguments, so anything a member writes back through a by-reference argument
// is lost. ArgumentPassingFollowsTheEdition calls invoke directly so it can see those writes.
Variant call(server::Class1& object, std::u16string_view member, std::vector<Variant> args = {})
{
    return object.invoke(member, InvokeKind::Method, args);
}

}  // namespace

TEST(Class1, MemberTablesDifferByEdition)
{
    test::TempRoot root;
    struct Case {
        const char16_t* member;
        bool current, intermediate, first;
    };
    const Case cases[] = {
        { u"scr1", true, false, false },
        { u"Allow_Only_azAZ_01", true, false, false },
        { u"FileCompare_DateLastModified", true, false, false },
        { u"Appendtxt", true, true, false },
        { u"Guid_comp1", true, true, false },
        { u"ReadIniValue", true, true, false },
        { u"WriteIniValue", true, true, false },
        { u"NumToText", true, true, true },
        { u"TxtL", true, true, true },
        { u"MaximumValue", true, true, true },
        { u"ShowShortPath", true, true, true },
        { u"cent_scr", true, true, true },
        { u"Get_CoputerName", true, true, true },
        { u"Verson", true, true, true },
        { u"Set_Orientation", true, false, false },
        { u"Text_Rpt", true, true, false },
        { u"Set_Repot_Format", true, true, false },
        { u"expHTml", true, true, true },
        { u"PreviewReportWindows", true, true, true },
        { u"PreviewReport", true, true, true },
        { u"RtWindows1", true, true, true },
    };
    for (const auto& c : cases) {
        for (auto [edition, expected] : { std::pair { Edition::Current, c.current },
                 std::pair { Edition::Intermediate, c.intermediate }, std::pair { Edition::First, c.first } }) {
            server::Class1 object(edition);
            std::vector<Variant> none;
            // A property get with no arguments tells absent members from present ones. A present
            // method that needs arguments fails with some other error, so only UnknownMember
            // counts as absent.
            const int error = errorOf([&] { object.invoke(c.member, InvokeKind::PropertyGet, none); });
            if (expected)
                EXPECT_NE(error, err::UnknownMember) << toUtf8(c.member) << " in edition " << int(edition);
            else
                EXPECT_EQ(error, err::UnknownMember) << toUtf8(c.member) << " in edition " << int(edition);
        }
    }
}

TEST(Class1, CreationSetsRevisionAndCreatesTheSettingsFolder)
{
    struct Case {
        Edition edition;
        int16_t revision;
        bool createsFolder;
    };
    // The revision follows the edition (36, 30 and 20), and only the First edition leaves the
    // settings folder uncreated.
    for (const auto& c : { Case { Edition::Current, 36, true }, Case { Edition::Intermediate, 30, true },
             Case { Edition::First, 20, false } }) {
        test::TempRoot root;
        server::Class1 object(c.edition);
        EXPECT_EQ(object.Verson, c.revision);
        EXPECT_EQ(CInt(object.get(u"verson")), c.revision);
        EXPECT_EQ(std::filesystem::is_directory(root.path() / "c/temp1"), c.createsFolder) << int(c.edition);
    }
}

TEST(Class1, CreationFailsWithTheFileErrorWhenTheFolderCannotBeMade)
{
    test::TempRoot root;
    // A plain file where the c folder belongs makes folder creation fail. The First edition
    // creates no folder, so it still constructs.
    std::ofstream(root.path() / "c") << "a file where drive c should be";
    EXPECT_NE(errorOf([] { server::Class1 object(Edition::Current); }), 0);
    EXPECT_EQ(errorOf([] { server::Class1 object(Edition::First); }), 0);
}

TEST(Class1, FactoryCreatesByProgIdIgnoringCase)
{
    test::TempRoot root;
    // Prog ids match regardless of case, and each picks an edition, which shows in its revision.
    // An unknown prog id, or vm.Class1 paired with Edition::Current, gives CannotCreateObject.
    EXPECT_EQ(CInt(server::createObject(u"vm003.class1")->get(u"Verson")), 36);
    EXPECT_EQ(CInt(server::createObject(u"VM.CLASS1")->get(u"Verson")), 30);
    EXPECT_EQ(CInt(server::createObject(u"VRepoD.Class1")->get(u"Verson")), 20);
    EXPECT_EQ(errorOf([] { server::createObject(u"Excel.Application"); }), err::CannotCreateObject);
    EXPECT_EQ(errorOf([] { server::createObject(u"vm.Class1", Edition::Current); }), err::CannotCreateObject);
}

TEST(Class1, PropertiesKeepTheirDeclaredTypes)
{
    test::TempRoot root;
    server::Class1 object(Edition::Current);
    // Pagelenth holds a byte. 12.5 becomes 12, so this half is not rounded up; 256 is past 255 and
    // overflows; non-numeric text is a type mismatch.
    object.put(u"Pagelenth", 12.5);
    EXPECT_EQ(object.get(u"Pagelenth"), Variant(uint8_t { 12 }));
    EXPECT_EQ(errorOf([&] { object.put(u"Pagelenth", 256); }), err::Overflow);
    EXPECT_EQ(errorOf([&] { object.put(u"Pagelenth", u"tall"); }), err::TypeMismatch);
    object.put(u"PrinterName", 42);
    EXPECT_EQ(object.get(u"PrinterName"), Variant(u"42"));
    object.put(u"opendReport", 1);
    EXPECT_EQ(object.get(u"opendReport"), Variant(uint8_t { 1 }));
    // Putting to a method fails on argument count, not as an unknown member.
    EXPECT_EQ(errorOf([&] { object.put(u"NumToText", 1); }), err::WrongArgumentCount);
}

TEST(Class1, ErrorsCarryTheEditionsProjectName)
{
    test::TempRoot root;
    for (auto [edition, source] : { std::pair { Edition::Current, u"VM003" },
             std::pair { Edition::Intermediate, u"vm" }, std::pair { Edition::First, u"VRepoD" } }) {
        server::Class1 object(edition);
        try {
            // ADD_FAILURE runs only if MonName(13) returns. The catch checks the error number and
            // the edition's source name.
            call(object, u"MonName", { 13 });
            ADD_FAILURE() << "MonName(13) did not fail";
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.number(), err::InvalidUseOfNull);
            EXPECT_EQ(error.source(), source);
        }
    }
}

TEST(Class1, ArgumentPassingFollowsTheEdition)
{
    test::TempRoot root;
    // By value the caller's argument keeps its type; by reference it comes back in the
    // declared type.
    struct Case {
        Edition edition;
        const char16_t* member;
        std::vector<Variant> args;
        size_t index;
        Variant after;
    };
    // Where a member takes an argument by reference, the caller's Variant comes back in the
    // declared type. ReadIniValue's 5 becomes the string 5 only in Intermediate. TxtL's 4.6 comes
    // back as 5: an int16 in Current, a byte in First.
    const Case cases[] = {
        { Edition::Current, u"ReadIniValue", { u"c:\\temp1\\t.ini", 5, 6, 7 }, 1, 5 },
        { Edition::Intermediate, u"ReadIniValue", { u"c:\\temp1\\t.ini", 5, 6, 7 }, 1, u"5" },
        { Edition::Current, u"NumToText", { u"21" }, 0, u"21" },
        { Edition::First, u"NumToText", { u"21" }, 0, 21.0 },
        { Edition::Current, u"TxtL", { u"AB", 4.6 }, 1, int16_t { 5 } },
        { Edition::First, u"TxtL", { u"AB", 4.6 }, 1, uint8_t { 5 } },
        { Edition::First, u"ReverseName", { 12 }, 0, u"12" },
        { Edition::Current, u"ReverseName", { 12 }, 0, 12 },
    };
    for (const auto& c : cases) {
        server::Class1 object(c.edition);
        std::vector<Variant> args = c.args;
        // The call is not wrapped in errorOf, so every case must succeed, including ReadIniValue
        // on t.ini in the freshly created c:\temp1.
        object.invoke(c.member, InvokeKind::Method, args);
        EXPECT_EQ(args[c.index], c.after) << toUtf8(c.member) << " in edition " << int(c.edition);
    }
}

TEST(Class1, EditionDifferencesInResults)
{
    test::TempRoot root;
    server::Class1 current(Edition::Current);
    server::Class1 intermediate(Edition::Intermediate);
    server::Class1 first(Edition::First);
    EXPECT_EQ(call(current, u"NumToText", { 10000000 }), Variant(u"One Crore  Only"));
    EXPECT_EQ(call(first, u"NumToText", { 10000000 }), Variant(u"# Error # Only"));
    // Current takes a second argument, and mode 1 yields rep, cut at the first dot. Intermediate
    // accepts only the path and returns the file name with all its dots.
    EXPECT_EQ(call(current, u"ParseFileName", { u"C:\\data\\rep.2024.txt", 1 }), Variant(u"rep"));
    EXPECT_EQ(errorOf([&] {
        call(intermediate, u"ParseFileName", { u"C:\\data\\rep.2024.txt", 1 });
    }),
        err::WrongArgumentCount);
    EXPECT_EQ(call(intermediate, u"ParseFileName", { u"C:\\data\\rep.2024.txt" }), Variant(u"rep.2024.txt"));
    // Current pads AB to 300 characters. First's length is a byte, as the previous test shows, and
    // 300 overflows it.
    EXPECT_EQ(call(current, u"TxtL", { u"AB", 300 }), Variant(u"AB" + std::u16string(298, u' ')));
    EXPECT_EQ(errorOf([&] { call(first, u"TxtL", { u"AB", 300 }); }), err::Overflow);
}

TEST(Class1, Guid_comp1ChoosesTheSettingsName)
{
    test::TempRoot root;
    server::Class1 object(Edition::Current);
    call(object, u"Guid_comp1", { u"ACME" });
    EXPECT_EQ(state::moduleState().SettingsName, u"ACME");
}

TEST(Class1, IniMethodsReadWhatTheyWrite)
{
    test::TempRoot root;
    server::Class1 object(Edition::Current);
    // WriteIniValue returns an empty Variant. ReadIniValue matches path, section and key
    // regardless of case and returns the given default for a missing key. A missing folder gives
    // PathNotFound.
    EXPECT_EQ(call(object, u"WriteIniValue", { u"c:\\temp1\\Host.ini", u"Main", u"Copies", 3 }), Variant());
    EXPECT_EQ(call(object, u"ReadIniValue", { u"C:\\TEMP1\\host.INI", u"main", u"COPIES", u"1" }), Variant(u"3"));
    EXPECT_EQ(call(object, u"ReadIniValue", { u"c:\\temp1\\host.ini", u"main", u"Other", u"dflt" }), Variant(u"dflt"));
    EXPECT_EQ(errorOf([&] {
        call(object, u"ReadIniValue", { u"c:\\nowhere\\x.ini", u"a", u"b", u"c" });
    }),
        err::PathNotFound);
}

TEST(Class1, Scr1IsCreatedOnceAndMayBeReplacedByTheHost)
{
    test::TempRoot root;
    server::Class1 object(Edition::Current);
    const Variant fso = object.get(u"scr1");
    ASSERT_TRUE(fso.isObject());
    // scr1 is created on the first read, and the second read returns the same object.
    EXPECT_EQ(object.get(u"scr1"), fso);

    auto own = std::make_shared<test::RecordingObject>();
    auto folder = std::make_shared<test::RecordingObject>();
    // The empty key answers the default member, and TempFile builds on that value.
    folder->answers[u""] = u"/hostTemp";
    own->answers[u"getspecialfolder"] = std::shared_ptr<Object>(folder);
    own->answers[u"gettempname"] = u"radHOST.tmp";
    object.put(u"scr1", std::shared_ptr<Object>(own));
    // TempFile joins the host folder's value, TempDir and the host's temp name:
    // /hostTemp/TempDir/radHOST.tmp.
    EXPECT_EQ(call(object, u"TempFile"), Variant(u"/hostTemp/TempDir/radHOST.tmp"));
    EXPECT_EQ(call(object, u"TempFolder"), Variant(std::shared_ptr<Object>(folder)));
    EXPECT_EQ(errorOf([&] { object.put(u"scr1", 5); }), err::TypeMismatch);
}

TEST(Class1, OlderEditionsUseAFileSystemObjectOfTheirOwn)
{
    test::TempRoot root;
    server::Class1 object(Edition::Intermediate);
    const Variant folder = call(object, u"TempFolder");
    ASSERT_TRUE(folder.isObject());
    // The Intermediate edition's own folder object names the same folder as the Current edition's.
    EXPECT_EQ(CStr(folder), CStr(server::Class1(Edition::Current).call(u"TempFolder")));
}

TEST(Class1, FileHelpers)
{
    test::TempRoot root;
    server::Class1 object(Edition::Current);
    const auto file = root.path() / "log.txt";
    std::ofstream(file) << "one";
    const std::u16string path = fromUtf8(file.string());

    // Appendtxt adds the text exactly as given, with no line end of its own. It fails on a missing
    // file instead of creating one.
    call(object, u"Appendtxt", { path, u" two\r\n" });
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one two\r\n");
    EXPECT_EQ(errorOf([&] { call(object, u"Appendtxt", { path + u".missing", u"x" }); }), err::FileNotFound);

    EXPECT_EQ(call(object, u"ShowShortPath", { path }), Variant(fromUtf8(std::filesystem::canonical(file).string())));
    EXPECT_EQ(errorOf([&] { call(object, u"ShowShortPath", { path + u".missing" }); }), err::FileNotFound);

    // A file compared with itself gives 255; against a file made an hour older it gives 0.
    EXPECT_EQ(call(object, u"FileCompare_DateLastModified", { path, path }), Variant(uint8_t { 255 }));
    const auto other = root.path() / "other.txt";
    std::ofstream(other) << "x";
    std::filesystem::last_write_time(other, std::filesystem::last_write_time(file) - std::chrono::hours(1));
    EXPECT_EQ(
        call(object, u"FileCompare_DateLastModified", { path, fromUtf8(other.string()) }), Variant(uint8_t { 0 }));
    EXPECT_EQ(errorOf([&] {
        call(object, u"FileCompare_DateLastModified", { path, u"/no/such/file" });
    }),
        err::FileNotFound);

    // C:\Temp1 resolves under the temporary root, where construction made it. A file path is not a
    // directory.
    EXPECT_EQ(call(object, u"DirExists", { u"C:\\Temp1" }), Variant(true));
    EXPECT_EQ(call(object, u"DirExists", { fromUtf8(root.path().string()) }), Variant(true));
    EXPECT_EQ(call(object, u"DirExists", { path }), Variant(false));

    const std::u16string temp = CStr(call(object, u"TempFile"));
    // The name lies in TempDir directly under the system temp directory and starts with rad. The
    // file itself is not created.
    EXPECT_EQ(temp.find(u"/TempDir/rad"), fromUtf8(std::filesystem::temp_directory_path().string()).size());
    EXPECT_FALSE(std::filesystem::exists(
        std::filesystem::temp_directory_path() / "TempDir" / toUtf8(temp.substr(temp.rfind(u'/') + 1))));
}

TEST(Class1, CentScrPlacesAnyObjectWithGeometry)
{
    test::TempRoot root;
    server::Class1 object(Edition::Current);
    auto window = std::make_shared<test::RecordingObject>();
    window->properties[u"width"] = 6000;
    window->properties[u"height"] = 4000;
    call(object, u"cent_scr", { std::shared_ptr<Object>(window) });
    // The headless screen is 1920 by 1080 pixels of 15 twips.
    EXPECT_EQ(CDbl(window->properties[u"left"]), (28800 - 6000) / 2);
    EXPECT_EQ(CDbl(window->properties[u"top"]), (16200 - 800 - 4000) / 2);
    EXPECT_EQ(errorOf([&] { call(object, u"cent_scr", { 5 }); }), err::TypeMismatch);
    auto shapeless = std::make_shared<test::RecordingObject>();
    // An object without width and height fails as an unknown member.
    EXPECT_EQ(errorOf([&] { call(object, u"cent_scr", { std::shared_ptr<Object>(shapeless) }); }), err::UnknownMember);
}

TEST(Class1, BadArgumentsGiveAutomationErrors)
{
    test::TempRoot root;
    server::Class1 object(Edition::Current);
    struct Case {
        const char16_t* member;
        std::vector<Variant> args;
        int error;
    };
    const Case cases[] = {
        { u"NoSuchMember", {}, err::UnknownMember },
        { u"MonName", {}, err::WrongArgumentCount },
        { u"MonName", { 1, 2 }, err::WrongArgumentCount },
        { u"MonName", { u"June" }, err::TypeMismatch },
        { u"MonName", { Variant::null() }, err::InvalidUseOfNull },
        { u"MonName", { Variant::missing() }, err::ArgumentNotOptional },
        { u"TxtL", { u"AB", 40000 }, err::Overflow },
        { u"TxtL", { u"AB", -1 }, err::InvalidProcedureCall },
        { u"MaximumValue", { 5 }, err::TypeMismatch },
        { u"MaximumValue", { SafeArray { 1, { 3, 9 } } }, err::SubscriptOutOfRange },
        { u"MaximumValue", { SafeArray {} }, err::SubscriptOutOfRange },
        { u"MaximumValue", { SafeArray { 0, { 3, u"many" } } }, err::TypeMismatch },
        { u"RgbB", { u"blue" }, err::TypeMismatch },
        { u"StrCenter", { std::u16string(300, u'x'), 10 }, err::Overflow },
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { call(object, c.member, c.args); }), c.error) << toUtf8(c.member);
}

TEST(Class1, PreviewReportOpensAWindowPerCall)
{
    test::TempRoot root;
    // Clears module state left by earlier tests, so the TargetPrinter check below sees only this
    // test's value.
    state::moduleState() = {};
    server::Class1 object(Edition::Current);
    const auto first = root.path() / "a.prn";
    const auto second = root.path() / "b.prn";
    // Form feeds end pages: the first file holds one page and the second two, which the page
    // captions check.
    std::ofstream(first) << "first\f";
    std::ofstream(second) << "second\fpage\f";
    object.put(u"Pagelenth", 0);
    object.put(u"PrinterName", u"Dot");
    EXPECT_EQ(call(object, u"RtWindows1"), Variant(false));
    // The first call passes eleven arguments and the second eight, so the trailing ones are
    // optional. Each call opens a form of its own.
    call(object, u"PreviewReport", { fromUtf8(first.string()), 1, 1, 1, 1, 1, 1, 1, 2, 1, 0 });
    call(object, u"PreviewReport", { fromUtf8(second.string()), 1, 1, 1, 1, 1, 1, 1 });
    auto& application = forms::Application::current();
    ASSERT_EQ(application.forms().size(), 2u);
    EXPECT_EQ(call(object, u"RtWindows1"), Variant(true));
    auto& firstWindow = *application.forms()[0].form;
    auto& secondWindow = *application.forms()[1].form;
    EXPECT_EQ(firstWindow.control(u"LbPageNo").caption(), u"Page 1/1");
    EXPECT_EQ(secondWindow.control(u"LbPageNo").caption(), u"Page 1/2");
    EXPECT_EQ(firstWindow.control(u"ComPaperHeight").text(), u"6");
    EXPECT_EQ(firstWindow.control(u"Ch17").value(), 1);
    // PreviewReport copied PrinterName into the module state's TargetPrinter.
    EXPECT_EQ(state::moduleState().TargetPrinter, u"Dot");

    firstWindow.unload();
    // Once the first window is unloaded, RtWindows1 reports false even though the second window is
    // still loaded.
    EXPECT_EQ(call(object, u"RtWindows1"), Variant(false));
    secondWindow.unload();
    application.collect();
}

TEST(Class1, PreviewReportOfAMissingFileFailsWithoutAWindow)
{
    test::TempRoot root;
    state::moduleState() = {};
    server::Class1 object(Edition::Intermediate);
    const std::u16string missing = fromUtf8((root.path() / "missing.prn").string());
    // A missing file gives FileNotFound and a missing folder gives PathNotFound. Neither call
    // leaves a form behind.
    EXPECT_EQ(errorOf([&] { call(object, u"PreviewReport", { missing, 1, 1, 1, 1, 1, 1, 1 }); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] {
        call(object, u"PreviewReport", { u"/no/such/folder/report.prn", 1, 1, 1, 1, 1, 1, 1 });
    }),
        err::PathNotFound);
    EXPECT_TRUE(forms::Application::current().forms().empty());
    EXPECT_EQ(call(object, u"RtWindows1"), Variant(false));
}
