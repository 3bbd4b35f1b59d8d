// Line and token reading for the sound sources (recipes, voice lines, scores).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace soundgen {

struct SourceLine {
  int number = 0;
  std::vector<std::string> tokens;  // a "quoted string" is one token, quotes removed
};

// A fault in a source file; the message names the file and line.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SourceText {
 public:
  SourceText(std::string fileName, const std::string& text);
  const std::vector<SourceLine>& lines() const { return lines_; }
  [[noreturn]] void fail(const SourceLine& line, const std::string& message) const;
  double number(const SourceLine& line, size_t index) const;
  // Tokens from index on, as numbers.
  std::vector<double> numbers(const SourceLine& line, size_t from) const;
  const std::string& fileName() const { return file_; }

 private:
  std::string file_;
  std::vector<SourceLine> lines_;
};

// Reads a file into a SourceText; throws SourceError when it cannot be read.
SourceText loadSource(const std::string& path);

}  // namespace soundgen
