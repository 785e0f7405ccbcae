// Compiles the plain-text help topics under help/ into the two files the
// help viewer reads: RTVHELP.DOC, the lines of every topic one after the
// other, each padded to 52 bytes with no line ends, and RTVHELP.IND, one
// "topic,first,last" line per topic.
//
//   rtv_helpc <outdir> <topic files...>
//
// A topic file is named after its topic number ("04-monthly-editor.txt"
// holds topic 4) and has at most 17 lines of at most 52 characters of plain
// ASCII. Anything else stops the build with a message naming the file and
// line; the output of an earlier run is removed then, so that no stale pair
// of files is left for the program to find.

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t kLineBytes = 52;
constexpr size_t kMaxLines = 17;
constexpr size_t kMaxTopics = 50;  // the viewer loads no more index entries

struct Topic {
  std::string source;
  std::vector<std::string> lines;
};

[[noreturn]] void Fail(const std::string& message) {
  throw std::runtime_error(message);
}

int TopicNumber(const fs::path& file) {
  const std::string name = file.filename().string();
  size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  if (digits == 0 || digits > 4)
    Fail(file.string() + ": the file name must start with the topic number");
  const int topic = std::stoi(name.substr(0, digits));
  if (topic < 1) Fail(file.string() + ": topic numbers start at 1 (0 means no help)");
  return topic;
}

std::vector<std::string> ReadTopicLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file.string() + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();

  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Trailing blanks are invisible in the window and do not count.
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();

  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string where = file.string() + ":" + std::to_string(i + 1) + ": ";
    for (unsigned char c : lines[i]) {
      if (c < 32 || c > 126)
        Fail(where + "only printable ASCII is allowed (no tabs, no accented letters)");
    }
    if (lines[i].size() > kLineBytes)
      Fail(where + "line is " + std::to_string(lines[i].size()) + " characters long, at most " +
           std::to_string(kLineBytes) + " fit the help window");
  }
  if (lines.empty()) Fail(file.string() + ": the topic has no text");
  if (lines.size() > kMaxLines)
    Fail(file.string() + ": the topic has " + std::to_string(lines.size()) + " lines, at most " +
         std::to_string(kMaxLines) + " fit the help window");
  return lines;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out) Fail(path.string() + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: rtv_helpc <outdir> <topic files...>\n");
    return 2;
  }
  try {
    std::map<int, Topic> topics;
    for (int a = 2; a < argc; ++a) {
      const fs::path file = argv[a];
      const int number = TopicNumber(file);
      auto [it, fresh] = topics.emplace(number, Topic{file.string(), {}});
      if (!fresh)
        Fail(file.string() + ": topic " + std::to_string(number) + " is also in " +
             it->second.source);
      it->second.lines = ReadTopicLines(file);
    }
    if (topics.size() > kMaxTopics)
      Fail("more than " + std::to_string(kMaxTopics) + " topics; the viewer reads only " +
           std::to_string(kMaxTopics));

    std::string doc, index;
    int next = 1;
    for (const auto& [number, topic] : topics) {
      const int first = next;
      for (const std::string& line : topic.lines) {
        doc += line;
        doc.append(kLineBytes - line.size(), ' ');
        ++next;
      }
      index += std::to_string(number) + "," + std::to_string(first) + "," +
               std::to_string(next - 1) + "\r\n";
    }

    const fs::path outDir = argv[1];
    std::error_code ec;
    fs::create_directories(outDir, ec);
    WriteFile(outDir / "RTVHELP.DOC", doc);
    WriteFile(outDir / "RTVHELP.IND", index);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rtv_helpc: %s\n", e.what());
    std::error_code ec;
    fs::remove(fs::path(argv[1]) / "RTVHELP.DOC", ec);
    fs::remove(fs::path(argv[1]) / "RTVHELP.IND", ec);
    return 1;
  }
  return 0;
}
