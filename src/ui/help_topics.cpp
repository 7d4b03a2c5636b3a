#include "ui/help_topics.h"

#include <algorithm>
#include <cctype>

#include "data/text.h"

namespace kestrel::ui {
namespace {

// "S" -> "10", "P" -> "20", "D" -> "30"; digits stay as they are.
std::string GroupDigits(std::string_view group) {
  if (group == "S" || group == "s") return "10";
  if (group == "P" || group == "p") return "20";
  if (group == "D" || group == "d") return "30";
  return std::string(group);
}

std::string LeadingDigits(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "";
  size_t end = begin;
  while (end < text.size() && data::IsDigit(text[end])) ++end;
  return std::string(text.substr(begin, end - begin));
}

// One step number at the start of `text` ("2", "2.1", "2.1.10", "S.0.3"); its length, or 0.
size_t StepNumberLength(std::string_view text) {
  if (text.empty()) return 0;
  const char g = text[0];
  if (!(g >= '1' && g <= '9') && g != 'S' && g != 'P' && g != 'D') return 0;
  size_t n = 1;
  if (n < text.size() && text[n] == '.') {
    if (n + 1 >= text.size() || !data::IsDigit(text[n + 1])) return 0;
    n += 2;
    if (n < text.size() && text[n] == '.') {
      size_t digits = 0;
      while (n + 1 + digits < text.size() && data::IsDigit(text[n + 1 + digits])) ++digits;
      if (digits < 1 || digits > 2) return 0;
      n += 1 + digits;
    }
  }
  return n;
}

HelpStep StepOfNumber(std::string_view number) {
  HelpStep step;
  step.group = std::string(number.substr(0, 1));
  if (number.size() >= 3) step.item = std::string(number.substr(2, 1));
  if (number.size() >= 5) step.step = std::string(number.substr(4));
  return step;
}

// Digit strings compare as text: "1" < "11" < "110" < "12".
bool KeyTextLess(int a, int b) { return std::to_string(a) < std::to_string(b); }

}  // namespace

std::vector<int> HeadingKeys(std::string_view line) {
  std::vector<int> keys;
  size_t at = 0;
  for (;;) {
    const size_t length = StepNumberLength(line.substr(at));
    if (length == 0) return {};
    keys.push_back(TopicKey(StepOfNumber(line.substr(at, length))));
    at += length;
    if (line.substr(at, 2) == ", ") {
      at += 2;
      continue;
    }
    break;
  }
  // The step numbers are followed by two blanks and the heading's upper-case title.
  if (line.substr(at, 2) != "  " || at + 2 >= line.size()) return {};
  const char first = line[at + 2];
  if (!(first >= 'A' && first <= 'Z')) return {};
  return keys;
}

HelpTopics BuildHelpTopics(const ManualLines& manual) {
  std::vector<std::pair<int, int>> found;  // key, line, in manual order
  for (size_t i = kManualFirstLine - 1; i < manual.size(); ++i) {
    const std::string& text = manual[i];
    if (text.rfind("END OF MANUAL", 0) == 0) break;
    for (int key : HeadingKeys(text)) found.emplace_back(key, static_cast<int>(i) + 1);
  }
  // A stable sort keeps the first occurrence of a repeated key in front of the later ones.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return KeyTextLess(a.first, b.first); });
  HelpTopics topics;
  for (const auto& [key, line] : found) {
    if (!topics.keys.empty() && topics.keys.back() == key) continue;
    topics.keys.push_back(key);
    topics.lines.push_back(line);
  }
  return topics;
}

std::optional<int> FindTopic(const HelpTopics& topics, int key) {
  auto it = std::lower_bound(topics.keys.begin(), topics.keys.end(), key, KeyTextLess);
  if (it == topics.keys.end() || *it != key) return std::nullopt;
  return topics.lines[static_cast<size_t>(it - topics.keys.begin())];
}

HelpStep HelpStepOf(std::string_view prompt, std::string_view menuGroup,
                    std::string_view menuItem) {
  HelpStep step;
  if (prompt.size() >= 5 && prompt[1] == '.' && prompt[3] == '.') {
    step.group = std::string(prompt.substr(0, 1));
    step.item = std::string(prompt.substr(2, 1));
    step.step = LeadingDigits(prompt.substr(4, 2));
  } else {
    step.group = std::string(menuGroup);
    step.item = std::string(menuItem);
    step.step = LeadingDigits(prompt.substr(0, 2));
  }
  return step;
}

int TopicKey(const HelpStep& step) {
  const std::string text = GroupDigits(step.group) + step.item + step.step;
  // Read as a number: blanks are passed over and the first other character ends it.
  int64_t value = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if (!data::IsDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > 1'000'000'000) return 0;
  }
  return static_cast<int>(value);
}

int HelpLineFor(const HelpTopics& topics, HelpStep step) {
  auto found = [&]() { return FindTopic(topics, TopicKey(step)); };
  if (auto line = found()) return *line;
  // Payables and employees are worked like receivables and share their explanations.
  if (step.group == "3" || step.group == "6") {
    step.group = "2";
    if (auto line = found()) return *line;
  }
  // The postings of groups 2 and 4 are explained once, under their first item.
  if (step.group == "2" || step.group == "4") {
    step.item = "1";
    if (auto line = found()) return *line;
  }
  for (int number = step.step.empty() ? 0 : std::stoi(step.step); number > 1;) {
    step.step = std::to_string(--number);
    if (auto line = found()) return *line;
  }
  step.step.clear();
  if (auto line = found()) return *line;
  step.item.clear();
  if (auto line = found()) return *line;
  return kManualFirstLine;
}

}  // namespace kestrel::ui
