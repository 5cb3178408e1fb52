"""Members that open windows return at once, and vm003.run_loop() drives the windows
until the last one closes: on a display (Xvfb with openbox, the window closed with Alt+X
as a person would), and without one, where the windows are models and the loop returns
at once. Each host runs in a process of its own, as the windows belong to the process."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pytest

import vm003

HERE = os.path.dirname(os.path.abspath(__file__))


def host(source_dir, env):
    bill = os.path.join(source_dir, "examples", "sample-bill.prn")
    return subprocess.Popen([sys.executable, os.path.join(HERE, "window_host.py"), bill], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def test_without_a_display_the_window_is_a_model_and_the_loop_returns(source_dir):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    out, err = host(source_dir, env).communicate(timeout=60)
    assert out.splitlines() == ["shown True", "loop returned True"], err


def test_a_window_that_cannot_load_raises_and_none_is_shown(c, tmp_path):
    with pytest.raises(vm003.AutomationError) as raised:
        c.PreviewReport(str(tmp_path / "bill.prn"), 1, 1, 1, 1, 1, 1, 1)
    assert raised.value.number == 53
    assert c.RtWindows1() is False


@pytest.mark.slow
def test_on_a_display_the_loop_runs_until_the_window_is_closed(source_dir):
    for tool in ("Xvfb", "openbox", "xdotool", "xdpyinfo"):
        if not shutil.which(tool):
            pytest.skip("%s is missing (scripts/install-deps.sh installs it)" % tool)
    display = ":%d" % (500 + os.getpid() % 400)
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, DISPLAY=display, HOME=work, VM003_ROOT=os.path.join(work, "root"))
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window_manager = None
        process = None
        try:
            for _ in range(100):
                if subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0:
                    break
                time.sleep(0.1)
            window_manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                              stderr=subprocess.DEVNULL)
            process = host(source_dir, env)
            assert process.stdout.readline().strip() == "shown True"
            window = ""
            for _ in range(200):
                found = subprocess.run(["xdotool", "search", "--name", "Report View"], env=env,
                                       capture_output=True, text=True).stdout.split()
                if found:
                    window = found[0]
                    break
                time.sleep(0.1)
            assert window, "the report window did not appear"
            time.sleep(1)
            assert process.poll() is None, "the loop returned while the window was open"
            subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True)
            subprocess.run(["xdotool", "key", "--window", window, "alt+x"], env=env, check=True)
            out, err = process.communicate(timeout=30)
            assert out.strip() == "loop returned False", err
        finally:
            for child in (process, window_manager, xvfb):
                if child and child.poll() is None:
                    child.kill()
                    child.wait()
