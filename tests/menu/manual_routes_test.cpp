// The manual keeps up with the menu: every function the menu runs has its own section (for
// payables and employees the receivables' section serves, as F1 shows it), and no sentence of
// the manual calls a function the menu runs "not available".
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "menu/routes.h"
#include "ui/help_topics.h"

namespace kestrel::menu {
namespace {

// The manual's source lines, notes ("##") left out.
std::vector<std::string> ManualSource() {
  std::ifstream in(std::string(KESTREL_SOURCE_DIR) + "/manual/manual.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("##", 0) != 0) lines.push_back(line);
  return lines;
}

// The functions the menu runs, as "G.I".
std::set<std::string> RoutedFunctions() {
  std::set<std::string> routed;
  for (const ChoiceRoute& route : ChoiceRoutes()) {
    const std::string choice(route.choice);
    if (choice.size() == 3 && choice[1] == '.') routed.insert(choice);
  }
  return routed;
}

// "G.I" numbers a sentence names; "4.2 to 4.7" names every item between.
std::set<std::string> FunctionsNamed(const std::string& sentence) {
  std::set<std::string> named;
  static const std::regex number(R"((\d)\.(\d)(?:\s+to\s+\d\.(\d))?(?![\d.]*\d))");
  for (auto it = std::sregex_iterator(sentence.begin(), sentence.end(), number);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const char last = m[3].matched ? m[3].str()[0] : m[2].str()[0];
    for (char item = m[2].str()[0]; item <= last; ++item)
      named.insert(m[1].str() + "." + std::string(1, item));
  }
  return named;
}

TEST(ManualAndMenu, EveryRoutedFunctionHasASection) {
  const std::vector<std::string> manual = ManualSource();
  ASSERT_GT(manual.size(), 100u);
  std::set<int> keys;
  for (const std::string& line : manual)
    for (int key : ui::HeadingKeys(line)) keys.insert(key);
  for (const std::string& f : RoutedFunctions()) {
    std::string own = f;
    // Payables and employees are explained under receivables.
    if (own[0] == '3' || own[0] == '6') own[0] = '2';
    const int key = ui::TopicKey(ui::HelpStep{own.substr(0, 1), own.substr(2, 1), ""});
    EXPECT_TRUE(keys.count(key)) << f << " is on the menu but has no section in the manual";
  }
}

TEST(ManualAndMenu, NoRoutedFunctionIsCalledNotAvailable) {
  // Sentences run over lines; a paragraph is read as one text and cut at full stops.
  const std::vector<std::string> manual = ManualSource();
  const std::set<std::string> routed = RoutedFunctions();
  std::string paragraph;
  std::string heading;  // the group or function the paragraph is under
  auto check = [&] {
    size_t start = 0;
    while (start < paragraph.size()) {
      size_t end = paragraph.find(". ", start);
      if (end == std::string::npos) end = paragraph.size();
      const std::string sentence = paragraph.substr(start, end - start);
      start = end + 1;
      if (sentence.find("not available") == std::string::npos) continue;
      std::set<std::string> named = FunctionsNamed(sentence);
      // A sentence that names no function speaks of the section it is in.
      if (named.empty() && !heading.empty())
        for (const std::string& f : routed)
          if (f.rfind(heading, 0) == 0) named.insert(f);
      for (const std::string& f : named)
        EXPECT_FALSE(routed.count(f)) << f << " is on the menu, yet the manual says: " << sentence;
    }
    paragraph.clear();
  };
  static const std::regex sectionHeading(R"(^(\d(?:\.\d)?)  [A-Z])");
  for (const std::string& line : manual) {
    std::smatch m;
    if (std::regex_search(line, m, sectionHeading)) {
      check();
      heading = m[1].str();
    } else if (line.find_first_not_of(' ') == std::string::npos) {
      check();
    } else {
      paragraph += (paragraph.empty() ? "" : " ") + line.substr(line.find_first_not_of(' '));
    }
  }
  check();
}

}  // namespace
}  // namespace kestrel::menu
