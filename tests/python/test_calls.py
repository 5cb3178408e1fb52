"""Calls through the Python module: results and their Python types, by-reference
write-back, errors, properties, objects and arrays, in each edition."""

import datetime
import decimal
import os

import pytest

import vm003

EDITIONS = [("VM003.Class1", "VM003", 36), ("vm.Class1", "vm", 30), ("VRepoD.Class1", "VRepoD", 20)]


@pytest.mark.parametrize("progid,project,revision", EDITIONS)
def test_each_edition_answers_from_its_own_table(progid, project, revision):
    c = vm003.create(progid)
    assert c.Verson() == revision
    assert c.get("verson") == revision
    assert c.TxtR("7", 3) == "  7"
    # The first edition has no crore group.
    assert c.NumToText(10000000) == ("# Error # Only" if progid == "VRepoD.Class1" else "One Crore  Only")
    with pytest.raises(vm003.AutomationError) as raised:
        c.NoSuchMember()
    assert (raised.value.number, raised.value.source) == (438, project)
    if progid != "VM003.Class1":
        with pytest.raises(vm003.AutomationError) as raised:
            c.AmountInWords(1)
        assert raised.value.number == 438


def test_results_come_back_as_python_values(c, tmp_path):
    cases = [
        ("NumToText", (1234.56,), "One Thousand Two Hundred Thirty-Four and Fifty-Six Paisa Only"),
        ("Desi", (3.75,), 0.75),
        ("round_curr", (2.344,), 2.34),
        ("round_curr", ("abc",), None),
        ("MaximumValue", ([3, 9.5, 4],), 9.5),
        ("MinimamValue", ((3, 9, 4),), 3.0),
        ("OnlyNum", (65,), 1),
        ("RgbG", (0x332211,), 0x22),
        ("DirExists", (str(tmp_path),), True),
        ("DirExists", (str(tmp_path / "none"),), False),
        ("RtWindows1", (), False),
        ("WriteIniValue", (str(tmp_path / "a.ini"), "S", "K", "V"), None),
        ("ReadIniValue", (str(tmp_path / "a.ini"), "S", "K", "-"), "V"),
        ("UniToHex", ("Aé",), "&#65;&#233;"),
        ("GetExcelCol", (28,), "AB"),
    ]
    for member, args, expected in cases:
        got = c.call(member, *args)
        assert got == expected and type(got) is type(expected), (member, args, got)


def test_by_reference_arguments_are_written_back_in_their_declared_type(c, tmp_path):
    width = vm003.Ref(4.6)
    assert c.TxtL("  AB ", width) == "AB   "
    assert width.value == 5 and type(width.value) is int

    # A plain value for a ByRef parameter is a copy: nothing to write back into.
    plain = 4.6
    assert c.TxtL("AB", plain) == "AB   " and plain == 4.6

    # An array goes in and comes back as a list.
    values = vm003.Ref([3, 9.5, "4"])
    assert c.MaximumValue(values) == 9.5
    assert values.value == [3, 9.5, "4"]

    # ByVal parameters are not written back, even through a Ref.
    amount = vm003.Ref("12.5")
    c.NumToText(amount)
    assert amount.value == "12.5"

    # The first edition takes NumToText's amount by reference: the text comes back a Double.
    first = vm003.create("VRepoD.Class1")
    amount = vm003.Ref("12.5")
    first.NumToText(amount)
    assert amount.value == 12.5


def test_optional_arguments_may_be_left_out_or_passed_as_missing(c):
    assert c.ParseFileName("C:\\data\\rep.2024.txt") == "rep.2024.txt"
    assert c.ParseFileName("C:\\data\\rep.2024.txt", 1) == "rep"
    assert c.ParseFileName("C:\\data\\rep.2024.txt", vm003.Missing) == "rep.2024.txt"
    assert c.AmountInWords(5, vm003.Missing, vm003.Missing, False) == "Rupees Five"


def test_errors_carry_number_source_and_description(c):
    cases = [
        (lambda: c.MonName(13), 94, "Invalid use of Null"),
        (lambda: c.MonName(vm003.Missing), 449, "Argument not optional"),
        (lambda: c.MonName(), 450, "Wrong number of arguments or invalid property assignment"),
        (lambda: c.MonName(1, 2), 450, "Wrong number of arguments or invalid property assignment"),
        (lambda: c.TxtL("a", "wide"), 13, "Type mismatch"),
        (lambda: c.MonName(300), 6, "Overflow"),
        (lambda: c.ShowShortPath("/no/such/file"), 53, "File not found"),
        (lambda: c.AmountInWords("1e20"), 5, "Invalid procedure call or argument"),
    ]
    for call, number, description in cases:
        with pytest.raises(vm003.AutomationError) as raised:
            call()
        error = raised.value
        assert (error.number, error.source, error.description) == (number, "VM003", description)
        assert str(error) == "Error %d: %s" % (number, description)


def test_a_progid_no_library_serves_raises_429():
    with pytest.raises(vm003.AutomationError) as raised:
        vm003.create("Excel.Application")
    assert raised.value.number == 429


def test_properties_are_read_and_assigned(c):
    assert c.Pagelenth() == 0
    c.Pagelenth = 12
    assert c.get("Pagelenth") == 12
    c.put("PrinterName", "Ledger")
    assert c.PrinterName() == "Ledger"
    with pytest.raises(vm003.AutomationError) as raised:
        c.Pagelenth = 300
    assert raised.value.number == 6


def test_objects_are_returned_passed_and_assigned(c, tmp_path):
    folder = c.TempFolder()
    assert isinstance(folder, vm003.Object)
    assert folder.Path() == os.environ.get("TMPDIR", "/tmp").rstrip("/")

    fso = c.scr1()
    assert isinstance(fso, vm003.Object)
    c.scr1 = fso
    assert fso.FolderExists(str(tmp_path)) is True

    with pytest.raises(vm003.AutomationError) as raised:
        c.cent_scr(vm003.Null)
    assert raised.value.number in (13, 94)


def test_values_without_a_variant_are_refused(c):
    with pytest.raises(TypeError):
        c.TxtL(object(), 3)
    with pytest.raises(TypeError):
        c.TxtL("a", vm003.create("vm.Class1"))


def test_decimal_amounts_reach_amount_in_words_exactly(c):
    assert c.AmountInWords(decimal.Decimal("9999999999999.99"), "", "p", False).endswith("and Ninety-Nine p")


def test_dates_come_back_as_datetimes(c, tmp_path):
    path = tmp_path / "f.txt"
    path.write_text("x")
    stamp = c.scr1().GetFile(str(path)).DateLastModified()
    assert isinstance(stamp, datetime.datetime)
    assert abs((stamp - datetime.datetime.fromtimestamp(path.stat().st_mtime)).total_seconds()) < 2


def test_text_holding_nul_passes_whole(c):
    # TxtL("AB\0CD") was "AB": the text was cut at its NUL on the way in.
    assert c.TxtL("AB\0CD", 7) == "AB\0CD  "
    assert c.TxtR("\0", 3) == "  \0"


@pytest.mark.parametrize("call", [
    lambda: vm003.create("VM003.Class1\0anything"),
    lambda: vm003.create("VM003.Class1").call("TxtL\0", "a", 3),
])
def test_names_holding_nul_are_refused(call):
    with pytest.raises(ValueError):
        call()


@pytest.mark.parametrize("call", [
    lambda: vm003.create(42),
    lambda: vm003.create(b"VM003.Class1"),
    lambda: vm003.create("VM003.Class1").call(7, "a"),
])
def test_names_of_another_type_raise_type_error(call):
    with pytest.raises(TypeError):
        call()
