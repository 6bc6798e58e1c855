"""The package as Python users install it: pip into a virtual environment,
and an import under another interpreter that says what it was built for."""

import os
import shutil
import subprocess
import sys
import sysconfig

import pytest

import quastor
from test_shared_library import SOURCE


def test_pip_installs_the_package_into_a_virtual_environment(tmp_path):
    build = os.environ.get("QUASTOR_BUILD_DIR")
    if not build:
        pytest.skip("QUASTOR_BUILD_DIR names no build tree: run the tests through CTest")
    environment = tmp_path / "venv"
    made = subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(environment)],
                          capture_output=True, text=True)
    if made.returncode != 0:
        pytest.skip(f"no virtual environment can be made (Debian: python3-venv): {made.stderr}")
    python = str(environment / "bin" / "python")
    # The build tree's own CMake build, reused: pip runs the project's build
    # of the extension and its stub there.
    installed = subprocess.run(
        [python, "-m", "pip", "install", "--no-build-isolation", "--no-deps", "--no-index",
         "--disable-pip-version-check", "--no-cache-dir", SOURCE],
        capture_output=True, text=True, env=dict(os.environ, QUASTOR_CMAKE_BUILD_DIR=build,
                                                 PYTHONPATH=""))
    assert installed.returncode == 0, installed.stdout + installed.stderr
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    script = ("import io, os, quastor\n"
              "output = io.BytesIO()\n"
              "with quastor.Ri(output) as ri:\n"
              "    ri.Sphere(1, -1, 1, 360)\n"
              "folder = os.path.dirname(quastor.__file__)\n"
              "print(folder, sorted(n for n in os.listdir(folder) if n != '__pycache__'))\n"
              "print(output.getvalue())\n")
    done = subprocess.run([python, "-c", script], capture_output=True, text=True, cwd=elsewhere,
                          env=dict(os.environ, PYTHONPATH=""))
    assert done.returncode == 0, done.stderr
    folder, names = done.stdout.splitlines()[0].split(" ", 1)
    site = subprocess.run([python, "-c", "import sysconfig; print(sysconfig.get_path('platlib'))"],
                          capture_output=True, text=True, check=True).stdout.strip()
    assert folder == os.path.join(site, "quastor")
    extension = "_quastor" + sysconfig.get_config_var("EXT_SUFFIX")
    assert names == str(sorted(["__init__.py", "__init__.pyi", extension, "py.typed"]))
    assert done.stdout.splitlines()[1] == repr(
        b"##RenderMan RIB-Structure 1.0\nversion 3.03\nSphere 1 -1 1 360\n\n")


def test_an_import_under_another_python_says_which_it_was_built_for(tmp_path):
    # The package as it would be with an extension of Python 3.99 alone.
    package = tmp_path / "quastor"
    package.mkdir()
    shutil.copy(os.path.join(os.path.dirname(quastor.__file__), "__init__.py"), package)
    (package / "_quastor.cpython-399-x86_64-linux-gnu.so").write_bytes(b"")
    done = subprocess.run([sys.executable, "-c", "import quastor"], capture_output=True, text=True,
                          cwd=tmp_path, env=dict(os.environ, PYTHONPATH=str(tmp_path)))
    running = f"{sys.version_info[0]}.{sys.version_info[1]}"
    last = done.stderr.strip().splitlines()[-1]
    assert last == (
        f"ImportError: quastor was built for Python 3.99, not for this Python {running} "
        f"({sys.executable}): run it with python3.99, or build it for this interpreter "
        f"(cmake -DPython3_EXECUTABLE={sys.executable})")
