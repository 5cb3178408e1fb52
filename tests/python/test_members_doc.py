"""The Python examples of the member reference (docs/members.md) run as written."""

import doctest
import os


def test_python_examples_of_the_member_reference(source_dir):
    path = os.path.join(source_dir, "docs", "members.md")
    failures, tried = doctest.testfile(path, module_relative=False, optionflags=doctest.ELLIPSIS)
    assert tried > 0 and failures == 0
