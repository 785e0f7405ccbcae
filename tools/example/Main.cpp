// rtv_example <working directory> [<source file>]
//
// Writes the Example Department into a program working directory that has
// no departments yet. The source defaults to examples/example-department.txt
// of the source tree this tool was built from.

#include <cstdio>
#include <string>

#include "ExampleDepartment.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: rtv_example <working directory> [<source file>]\n");
    return 2;
  }
  std::string message;
  const int status = GenerateExampleDepartment(
      argv[1], argc == 3 ? std::filesystem::path(argv[2]) : DefaultExampleSource(), message);
  std::fprintf(status == 0 ? stdout : stderr, "%s%s\n",
               status == 0 ? "" : "rtv_example: ", message.c_str());
  return status;
}
