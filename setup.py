"""Builds the quastor Python package with the project's CMake build: the
extension and its type stub come from the same targets as in a CMake build
tree (python/CMakeLists.txt), for the interpreter that runs pip.

QUASTOR_CMAKE_BUILD_DIR names a configured CMake build directory to build in
(and so reuse) as it is configured, for an interpreter of the same version;
by default pip's own build folder holds a new one, configured for the
interpreter that runs pip. QUASTOR_JOBS sets the parallel jobs (default 6)."""

import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = os.path.dirname(os.path.abspath(__file__))


def project_version():
    cmake = open(os.path.join(SOURCE, "CMakeLists.txt")).read()
    return re.search(r"project\(quastor\s+VERSION\s+([0-9.]+)", cmake).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, extension):
        build = os.environ.get("QUASTOR_CMAKE_BUILD_DIR")
        if not build:
            build = os.path.join(os.path.abspath(self.build_temp), "cmake")
            subprocess.run(["cmake", "-S", SOURCE, "-B", build,
                            f"-DPython3_EXECUTABLE={sys.executable}", "-DQUASTOR_BUILD_PYTHON=ON",
                            "-DCMAKE_BUILD_TYPE=Release"], check=True)
        jobs = os.environ.get("QUASTOR_JOBS", "6")
        subprocess.run(["cmake", "--build", build, "-j", jobs, "--target", "_quastor",
                        "quastor_python_stub"], check=True)
        package = os.path.join(build, "python", "quastor")
        built = [name for name in os.listdir(package) if name.startswith("_quastor.")]
        target = self.get_ext_fullpath(extension.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(package, built[0]), target)
        shutil.copymode(os.path.join(package, built[0]), target)
        shutil.copyfile(os.path.join(package, "__init__.pyi"),
                        os.path.join(os.path.dirname(target), "__init__.pyi"))


# pip builds in the checkout: its folders go to the build directory named,
# or to build/pip, and stay out of the sources.
PIP_FOLDER = os.path.join(os.environ.get("QUASTOR_CMAKE_BUILD_DIR") or "build", "pip")
os.makedirs(PIP_FOLDER, exist_ok=True)

setup(
    version=project_version(),
    packages=["quastor"],
    package_dir={"": "python"},
    package_data={"quastor": ["py.typed"]},
    ext_modules=[Extension("quastor._quastor", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": PIP_FOLDER}, "egg_info": {"egg_base": PIP_FOLDER}},
    zip_safe=False,
)
