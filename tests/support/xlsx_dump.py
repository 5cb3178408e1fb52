#!/usr/bin/python3
"""Print sheet 1 of an OOXML workbook (.xlsx, whatever the file's extension) as JSON.

An independent reader for the tests of the workbooks this project writes: openpyxl
reads the file back; with --evaluate, LibreOffice first recalculates it, so that the
results of formulas can be checked too.

Usage:
    xlsx_dump.py WORKBOOK              the workbook as JSON on stdout
    xlsx_dump.py --evaluate WORKBOOK   also the computed values of formula cells

Runs with Debian's /usr/bin/python3 and python3-openpyxl; --evaluate needs LibreOffice
(soffice or libreoffice on the PATH, package libreoffice-calc-nogui).

Exit status: 0 success, 2 bad arguments, 3 a tool is missing (openpyxl, LibreOffice),
4 the workbook cannot be read or recalculated. Messages go to stderr.

JSON keys (stable; null where the workbook sets nothing):
    file            the path as given
    sheet           the name of sheet 1
    cells           every cell that the sheet's XML holds, by row then column:
        coordinate      "B7"
        row, column     1-based numbers
        value           number, text, boolean, null for a blank; a formula as its
                        text ("=SUM(B4:B6)"); a date as ISO text ("2024-03-05T00:00:00")
        data_type       openpyxl's type: "n" number, "s" text, "b" boolean,
                        "f" formula, "d" date, "e" error
        font_name       the cell's font name
        bold            true or false
        number_format   "General", "dd-mmm-yyyy", ...
        borders         {"left", "top", "right", "bottom"}: line style names as the
                        file gives them ("thin", "double", ...) or null
    column_widths   {"A": 12.5, ...} for the columns that have a width
    page_setup
        paper_size      number (9 is A4) or null
        orientation     "portrait", "landscape" or null
        margins_in      {"left", "right", "top", "bottom", "header", "footer"} in inches
        footer          {"left", "center", "right"}: the texts of the odd-page footer
                        with their codes ("Page &P of &N") or null
        header          the same for the odd-page header
    print_title_rows    "1:3" (without "$") or null
    computed        only with --evaluate: {"B7": 6.0, ...} the value LibreOffice
                    computes for each formula cell
"""

import argparse
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile

EXIT_USAGE = 2
EXIT_MISSING_TOOL = 3
EXIT_UNREADABLE = 4

# LibreOffice keeps the cached results of an OOXML file unless told to recalculate.
RECALC_ALWAYS = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry"
    xmlns:xs="http://www.w3.org/2001/XMLSchema"
    xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
"""


def fail(message, status):
    print("xlsx_dump.py: " + message, file=sys.stderr)
    sys.exit(status)


def load_openpyxl():
    try:
        import openpyxl
    except ImportError:
        fail("openpyxl is missing for " + sys.executable +
             "; run this script with /usr/bin/python3 (Debian package python3-openpyxl)", EXIT_MISSING_TOOL)
    return openpyxl


def open_workbook(openpyxl, path, data_only):
    # A file object: openpyxl refuses names that do not end in .xlsx.
    try:
        with open(path, "rb") as stream:
            return openpyxl.load_workbook(stream, data_only=data_only)
    except Exception as error:  # openpyxl raises many kinds for a bad file
        fail("cannot read %s: %s" % (path, error), EXIT_UNREADABLE)


def json_value(value):
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return value.isoformat()
    if isinstance(value, datetime.timedelta):
        return value.total_seconds()
    return value


def side_style(side):
    return side.style if side is not None else None


def footer_parts(item):
    def text(part):
        return part.text if part is not None and part.text is not None else None
    return {"left": text(item.left), "center": text(item.center), "right": text(item.right)}


def cell_record(cell):
    border = cell.border
    return {
        "coordinate": cell.coordinate,
        "row": cell.row,
        "column": cell.column,
        "value": json_value(cell.value),
        "data_type": cell.data_type,
        "font_name": cell.font.name if cell.font is not None else None,
        "bold": bool(cell.font.b) if cell.font is not None else False,
        "number_format": cell.number_format,
        "borders": {
            "left": side_style(border.left),
            "top": side_style(border.top),
            "right": side_style(border.right),
            "bottom": side_style(border.bottom),
        },
    }


def dump(openpyxl, path):
    book = open_workbook(openpyxl, path, data_only=False)
    sheet = book.worksheets[0]
    cells = sorted(sheet._cells.values(), key=lambda c: (c.row, c.column))
    widths = {}
    for letter, dimension in sheet.column_dimensions.items():
        if dimension.width is not None and dimension.customWidth:
            # One <col> element may span several columns.
            first, last = dimension.min or 0, dimension.max or 0
            if first and last and last > first:
                for index in range(first, last + 1):
                    widths[openpyxl.utils.get_column_letter(index)] = dimension.width
            else:
                widths[letter] = dimension.width
    margins = sheet.page_margins
    setup = sheet.page_setup
    titles = sheet.print_title_rows
    return {
        "file": path,
        "sheet": sheet.title,
        "cells": [cell_record(cell) for cell in cells],
        "column_widths": widths,
        "page_setup": {
            "paper_size": int(setup.paperSize) if setup.paperSize is not None else None,
            "orientation": setup.orientation,
            "margins_in": {
                "left": margins.left, "right": margins.right, "top": margins.top,
                "bottom": margins.bottom, "header": margins.header, "footer": margins.footer,
            },
            "footer": footer_parts(sheet.oddFooter),
            "header": footer_parts(sheet.oddHeader),
        },
        "print_title_rows": titles.replace("$", "") if titles else None,
    }


def soffice_binary():
    for name in ("soffice", "libreoffice"):
        found = shutil.which(name)
        if found:
            return found
    fail("LibreOffice is missing (neither soffice nor libreoffice is on the PATH; "
         "install libreoffice-calc-nogui) and --evaluate needs it", EXIT_MISSING_TOOL)


def computed_values(openpyxl, path, formula_cells):
    binary = soffice_binary()
    with tempfile.TemporaryDirectory(prefix="xlsx-dump-") as work:
        profile = os.path.join(work, "profile")
        os.makedirs(os.path.join(profile, "user"))
        with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w") as settings:
            settings.write(RECALC_ALWAYS)
        # A copy named .xlsx, so that LibreOffice picks the OOXML filter whatever the name.
        source = os.path.join(work, "input.xlsx")
        shutil.copyfile(path, source)
        out = os.path.join(work, "out")
        os.makedirs(out)
        command = [binary, "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
                   "--convert-to", "xlsx", "--outdir", out, source]
        try:
            run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
        except subprocess.TimeoutExpired:
            fail("LibreOffice did not finish converting %s within 300 s" % path, EXIT_UNREADABLE)
        converted = os.path.join(out, "input.xlsx")
        if run.returncode != 0 or not os.path.exists(converted):
            fail("LibreOffice could not recalculate %s (exit %d): %s" %
                 (path, run.returncode, run.stderr.decode(errors="replace").strip()), EXIT_UNREADABLE)
        sheet = open_workbook(openpyxl, converted, data_only=True).worksheets[0]
        return {coordinate: json_value(sheet[coordinate].value) for coordinate in formula_cells}


def main():
    parser = argparse.ArgumentParser(
        description="Print sheet 1 of an OOXML workbook as JSON.",
        epilog=__doc__[__doc__.index("Usage:"):],
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("workbook", help="the workbook file (OOXML, any extension)")
    parser.add_argument("--evaluate", action="store_true",
                        help="recalculate with LibreOffice headless and add the computed values of formula cells")
    args = parser.parse_args()
    if not os.path.isfile(args.workbook):
        fail("no such file: " + args.workbook, EXIT_USAGE)
    openpyxl = load_openpyxl()
    result = dump(openpyxl, args.workbook)
    if args.evaluate:
        formulas = [cell["coordinate"] for cell in result["cells"] if cell["data_type"] == "f"]
        result["computed"] = computed_values(openpyxl, args.workbook, formulas)
    json.dump(result, sys.stdout, indent=1, sort_keys=True)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
