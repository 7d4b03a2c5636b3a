// A dialogue of the program run on the headless platform over a benchmark's data set, its keys
// scripted and the moments the program asks for each key noted, so that a benchmark can time
// what one key cost from the program taking it to the program asking for the next one.
//
//   bench::Dialogue d(home);            // company .001 opened as a step opens it
//   d.Type("Alder Cr");
//   d.Press(platform::KeyCode::kEnter);
//   d.Run([](data::Session& s) { accounts::ShowAccount(s); });
//   double seconds = d.keys.Cost(0);    // what the first key cost
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "demo_data_set.h"
#include "platform/keys.h"

namespace kestrel::bench {

// The scripted keyboard, noting when the program asks for each key (Read) and when it was last
// handed one by any call: the time from handing out key i to the call for key i + 1 is what
// key i cost.
class TimedKeyboard : public platform::Keyboard {
 public:
  using Time = std::chrono::steady_clock::time_point;
  explicit TimedKeyboard(platform::ScriptKeyboard& script) : script_(script) {}
  std::optional<platform::Key> Poll() override { return Handed(script_.Poll()); }
  platform::Key Read() override {
    asked_.push_back(std::chrono::steady_clock::now());
    return *Handed(script_.Read());
  }
  std::optional<platform::Key> ReadFor(int milliseconds) override {
    return Handed(script_.ReadFor(milliseconds));
  }
  bool Pending() override { return script_.Pending(); }
  void DiscardPending() override { script_.DiscardPending(); }

  // The seconds key `i` (0-based, in the order read) took.
  double Cost(size_t i) const {
    return std::chrono::duration<double>(asked_.at(i + 1) - asked_.at(i)).count();
  }
  size_t Asked() const { return asked_.size(); }
  // The seconds from the last key handed out to `end`.
  double SinceLastKey(Time end) const { return std::chrono::duration<double>(end - last_).count(); }
  void Clear() { asked_.clear(); }

 private:
  std::optional<platform::Key> Handed(std::optional<platform::Key> key) {
    if (key) last_ = std::chrono::steady_clock::now();
    return key;
  }

  platform::ScriptKeyboard& script_;
  std::vector<Time> asked_;
  Time last_{};
};

// One session over a data set's company, the keys scripted and timed.
struct Dialogue {
  explicit Dialogue(const std::string& home)
      : headless(home),
        keys(headless.keyboard),
        platform{headless.screen, keys,           headless.printer,
                 headless.clock,  headless.files, headless.shell},
        session(platform) {
    // The last day of the books' year.
    headless.clock.Set(platform::DateTime{2026, 11, 30, 17, 0, 0});
    bench::OpenDemoDataSet(session);
    session.state.MenuGroup = "2";
    // Discarding type-ahead must not throw the script away, and reports that test the keyboard
    // between lines must not take its silence for the end of the script.
    headless.keyboard.SetDiscardKeepsScript(true);
    headless.keyboard.SetIdleLimit(1 << 30);
  }
  void Type(const std::string& text) {
    for (char c : text) headless.keyboard.Push(platform::Key::Char(static_cast<uint8_t>(c)));
  }
  void Press(platform::KeyCode code, int times = 1) {
    for (int i = 0; i < times; ++i) headless.keyboard.Push(platform::Key::Of(code));
  }
  // Runs the step until it returns or asks for a key past the script.
  template <class Step>
  void Run(const Step& step) {
    keys.Clear();
    try {
      step(session);
    } catch (const platform::ScriptEnded&) {
    }
    ended = std::chrono::steady_clock::now();
  }

  platform::HeadlessPlatform headless;
  TimedKeyboard keys;
  platform::Platform platform;
  data::Session session;
  TimedKeyboard::Time ended{};  // when the last Run ended
};

}  // namespace kestrel::bench
