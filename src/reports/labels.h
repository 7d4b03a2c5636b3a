// Mailing labels of the customer and vendor lists (9.6, 9.7): the six lines of one label, the
// label forms the operator loads before they print, and the export file that takes the labels
// instead of the printer for use by other programs.
//
// A label is the name in reading order ("John Smith" for the index form "Smith, John"), the
// first, second and third address lines (an empty line for a missing third line) and two empty
// lines, so that one-inch label forms and single envelopes both advance by six lines. Printed
// labels start at column 30; the export file holds the same lines without indentation.
// Labels are not divided into pages.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "accounts/account_file.h"
#include "data/session.h"
#include "platform/status.h"

namespace kestrel::reports {

inline constexpr int kLabelLines = 6;
inline constexpr int kLabelColumn = 30;

inline constexpr const char* kLabelFormsReady = " Press C/R when ready.";
inline constexpr const char* kExportFailedMessage =
    " The export file could not be written.  Press C/R to continue...";

// The six lines of the account's label, trailing blanks removed, without indentation.
std::vector<std::string> LabelLines(const accounts::Account& account);

// The label as printed: each line from column 30 (empty lines stay empty).
std::vector<std::string> PrintedLabelLines(const accounts::Account& account);

// The loading instructions at rows 10-13 (after a beep) and " Press C/R when ready." on the
// prompt line: true for Enter, false for Esc (back to the menu). Other keys are passed over.
bool AskLabelFormsReady(data::Session& s);

// True when the typed export file name is one the question refuses: it contains ".".
bool RefusedExportName(const std::string& name);

// The label export file, named by the operator (a DOS name, drive\path\name, without an
// extension). Create() makes it empty (replacing a file of that name); Add() queues one
// account's label and writes queued lines to the file in batches; Flush() writes the rest.
// Labels already written stay in the file when the walk is stopped.
class LabelExport {
 public:
  LabelExport(data::Session& s, std::string dosName) : s_(s), name_(std::move(dosName)) {}
  ~LabelExport() = default;
  LabelExport(const LabelExport&) = delete;
  LabelExport& operator=(const LabelExport&) = delete;

  platform::Status Create();
  platform::Status Add(const accounts::Account& account);
  platform::Status Flush();
  const std::string& Name() const { return name_; }
  int64_t Labels() const { return labels_; }

 private:
  // Lines held back before one append: a few hundred labels per opening of the file.
  static constexpr size_t kBatchLines = 600;

  data::Session& s_;
  std::string name_;
  std::vector<std::string> pending_;
  int64_t labels_ = 0;
};

}  // namespace kestrel::reports
