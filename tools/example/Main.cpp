// rtv_example <working directory> [<source file>]
//
// Writes the Example Department into a program working directory that has
// no departments yet. The source defaults to the one installed beside the
// help files (<prefix>/share/rotavia, when installed as rotavia-example),
// else to examples/example-department.txt of the source tree this tool was
// built from.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <system_error>

#include "ExampleDepartment.h"

namespace {

std::filesystem::path DefaultSource() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    buf[n] = 0;
    const std::filesystem::path installed = std::filesystem::path(buf).parent_path() / ".." /
                                            "share" / "rotavia" / "example-department.txt";
    std::error_code ec;
    if (std::filesystem::is_regular_file(installed, ec)) return installed.lexically_normal();
  }
  return DefaultExampleSource();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string self = std::filesystem::path(argc > 0 ? argv[0] : "rtv_example").filename();
  const std::string usage = "usage: " + self + " <working directory> [<source file>]\n";
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(usage.c_str(), stdout);
    std::fputs("Writes the Example Department into a working directory without departments.\n",
               stdout);
    return 0;
  }
  // A word that starts with '-' is an option this tool does not have, not a
  // directory to fill ("./-x" names such a directory).
  bool option = false;
  for (int i = 1; i < argc; ++i) option = option || argv[i][0] == '-';
  if (argc < 2 || argc > 3 || option) {
    if (option) std::fprintf(stderr, "%s: unknown option\n", self.c_str());
    std::fputs(usage.c_str(), stderr);
    return 2;
  }
  std::string message;
  const int status = GenerateExampleDepartment(
      argv[1], argc == 3 ? std::filesystem::path(argv[2]) : DefaultSource(), message);
  std::fprintf(status == 0 ? stdout : stderr, "%s%s\n", status == 0 ? "" : (self + ": ").c_str(),
               message.c_str());
  return status;
}
