// TmuxServer: the real program in a real terminal. A private tmux server (its own socket, no
// user configuration, a UTF-8 locale) whose sessions run kestrel at a given size; keys go in
// with send-keys (tmux key names such as "F1", "Escape", "Up", or "-l" and literal text), the
// screen comes back with capture-pane. Everything in the server is killed when it goes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kestrel::testing {

// Quotes a word for /bin/sh.
std::string ShellQuote(const std::string& s);
// The lines of a captured screen.
std::vector<std::string> ScreenLines(const std::string& screen);

class TmuxServer {
 public:
  TmuxServer();
  ~TmuxServer();
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  static bool Installed();

  // Starts `command` (a /bin/sh command line) in a new detached session of cols x rows.
  bool Start(const std::string& session, const std::string& command, int cols = 80, int rows = 25);
  void Send(const std::string& session, const std::vector<std::string>& keys);
  // Types text literally.
  void Type(const std::string& session, const std::string& text);
  std::string Capture(const std::string& session);
  bool Alive(const std::string& session);
  void Resize(const std::string& session, int cols, int rows);
  // The window title the program set (OSC 2).
  std::string Title(const std::string& session);

  // Polls the screen until `pred` holds or `seconds` pass; the last screen is left in *screen.
  bool WaitFor(const std::string& session, const std::function<bool(const std::string&)>& pred,
               std::string* screen, double seconds = 10.0);
  bool WaitForText(const std::string& session, const std::string& text, std::string* screen,
                   double seconds = 10.0);
  // Waits until the session's program has ended.
  bool WaitForEnd(const std::string& session, double seconds = 5.0);

 private:
  int Run(const std::vector<std::string>& args, std::string* out = nullptr);
  std::string socket_;
};

}  // namespace kestrel::testing
