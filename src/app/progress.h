#pragma once
// A progress line for the long headless commands (balance, sounds, the contact sheet): one
// line on the terminal, rewritten in place and cleared when done. Nothing is written when
// standard error is not a terminal, so logs and pipes stay clean.
#include <chrono>
#include <ostream>
#include <streambuf>
#include <string>

namespace app {

class ProgressLine {
 public:
  explicit ProgressLine(std::string command);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // "firetown balance: TEXT" in place of the last line, at most ten times a second (the
  // last call always shows once Done clears nothing).
  void Show(const std::string& text);
  // Clears the line (the command's own output follows).
  void Done();
  bool shown() const { return enabled_; }

 private:
  std::string command_;
  bool enabled_ = false;
  bool dirty_ = false;
  std::chrono::steady_clock::time_point last_{};
};

// Writes to `target`, clearing the progress line first, so a command's own lines never run
// into it.
class ClearingStream : public std::ostream {
 public:
  ClearingStream(std::ostream& target, ProgressLine& progress) : std::ostream(&buffer_), buffer_(target.rdbuf(), progress) {}

 private:
  struct Buffer : std::streambuf {
    Buffer(std::streambuf* target, ProgressLine& progress) : target(target), progress(progress) {}
    int overflow(int c) override {
      progress.Done();
      return c == traits_type::eof() ? traits_type::not_eof(c) : target->sputc(static_cast<char>(c));
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
      progress.Done();
      return target->sputn(s, n);
    }
    int sync() override { return target->pubsync(); }
    std::streambuf* target;
    ProgressLine& progress;
  };
  Buffer buffer_;
};

}  // namespace app
