/*
 * Turns a source file's text into numbered lines of tokens and reports faults against those line
 * numbers. The constructor splits on newlines and then on spaces, tabs and carriage returns. A
 * double-quoted run becomes one token without its quotes, and a '#' at the start of a word ends
 * the line. Lines with no tokens are dropped, but they still count toward the numbering. number
 * and numbers parse tokens with strtod and raise SourceError through fail, which prefixes the file
 * name and line number.
 */
#include "text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "dsp.h"

namespace soundgen {

SourceText::SourceText(std::string fileName, const std::string& text) : file_(std::move(fileName)) {
  int number = 0;
  size_t pos = 0;
  // The test is <= so that a last line with no newline is still read. The break at the bottom
  // stops the loop after that piece. For "a\nb" the loop reads "a" and then "b".
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    SourceLine line;
    line.number = number;
    std::string tok;
    bool inQuote = false, haveTok = false;
    for (size_t i = 0; i < raw.size(); ++i) {
      const char c = raw[i];
      if (inQuote) {
        if (c == '"') {
          inQuote = false;
        } else {
          tok.push_back(c);
        }
        continue;
      }
      // A comment starts with '#' at the start of a word, so that sharps
      // such as g#5 or F#m stay notes.
      if (c == '#' && !haveTok) break;
      // An opening quote marks a token as present even before any character, so "" still yields
      // one empty token.
      if (c == '"') {
        inQuote = true;
        haveTok = true;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r') {
        if (haveTok) line.tokens.push_back(tok);
        tok.clear();
        haveTok = false;
        continue;
      }
      tok.push_back(c);
      haveTok = true;
    }
    if (inQuote) fail(line, "unterminated quoted text");
    if (haveTok) line.tokens.push_back(tok);
    // Blank and comment-only lines are skipped here, but number has already been advanced, so
    // later lines keep their true numbers.
    if (!line.tokens.empty()) lines_.push_back(std::move(line));
    if (end == text.size()) break;
  }
}

void SourceText::fail(const SourceLine& line, const std::string& message) const {
  throw SourceError(file_ + ":" + std::to_string(line.number) + ": " + message);
}

double SourceText::number(const SourceLine& line, size_t index) const {
  if (index >= line.tokens.size()) fail(line, "missing number");
  const std::string& t = line.tokens[index];
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(t.c_str(), &end);
  // The whole token must parse. "1.5x" fails on *end, an empty token fails because end equals the
  // start, and "1e999" fails through errno or isfinite.
  if (end == t.c_str() || *end != '\0' || errno != 0 || !std::isfinite(v))
    fail(line, "'" + t + "' is not a number");
  return v;
}

std::vector<double> SourceText::numbers(const SourceLine& line, size_t from) const {
  std::vector<double> v;
  for (size_t i = from; i < line.tokens.size(); ++i) v.push_back(number(line, i));
  return v;
}

SourceText loadSource(const std::string& path) {
  std::string text;
  if (!readTextFile(path, text)) throw SourceError(path + ": cannot read");
  return SourceText(path, text);
}

}  // namespace soundgen
