/*
 * Carries out a group of record writes and file replacements so that an interrupted run can be
 * completed later. CommitFileSwitch first writes the whole change to a note file, then Finish
 * applies the record images, replaces the files and deletes the note. While the note exists the
 * change counts as unfinished, and FinishFileSwitch reads it back and runs the same Finish. This
 * relies on every step being repeatable: an image is a whole record, and a replacement whose work
 * file is gone is passed over.
 */
#include "maintenance/file_switch.h"

#include <charconv>
#include <map>
#include <memory>
#include <string_view>

namespace kestrel::maintenance {

using platform::Status;

namespace {

constexpr char kFirstLine[] = "KESTREL LEDGER FILE SWITCH 1";
// Marks the note as whole: one cut off while being written lacks this line, and ParseSwitchNote
// refuses it.
constexpr char kLastLine[] = "END";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Two digits per byte, high half first, so 0x3F becomes "3F". Bytes that are tabs or line ends
// thus cannot break up the note's lines.
std::string HexOf(const std::vector<uint8_t>& bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    text += kHexDigits[b >> 4];
    text += kHexDigits[b & 15];
  }
  return text;
}

// Lower-case digits give -1 like any other foreign character, as HexOf writes upper case only.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "1A" gives 1 * 16 + 10 = 26. After a false return the vector may hold the bytes read so far;
// empty text is accepted and gives no bytes.
bool BytesOfHex(std::string_view text, std::vector<uint8_t>* bytes) {
  if (text.size() % 2 != 0) return false;
  bytes->clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes->push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return true;
}

// Empty parts are kept, so the count is always one more than the tabs and the parser can tell a
// missing field from an empty one. The parts point into the line, which must outlive them.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return parts;
    start = tab + 1;
  }
}

// The whole text must be the number: "12x", an empty field and a value too large for N all fail.
template <class N>
bool NumberOf(std::string_view text, N* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

Status ApplyImages(data::Session& s, const FileSwitch& change) {
  // One open per file, in the order the images first name them.
  std::vector<std::string> order;
  // Owns the open files until this function returns, so they are released before ApplyReplacements
  // deletes or renames anything.
  std::map<std::string, std::unique_ptr<platform::RecordFile>> open;
  for (const RecordImage& image : change.images) {
    auto& file = open[image.file];
    if (!file) {
      Status st = s.platform.files.OpenRecordFile(image.file, image.recordLength, &file);
      if (!st.ok()) return st;
      order.push_back(image.file);
    }
    // The file was opened with the length of the first image that named it, so later images of
    // that file must agree with it.
    if (file->RecordLength() != image.recordLength ||
        image.bytes.size() != static_cast<size_t>(image.recordLength))
      return Status::Invalid("record image of the wrong length for " + image.file);
    Status st = file->Write(image.record, image.bytes);
    if (!st.ok()) return st;
  }
  // Every written file is synced before the replacements start and well before the note goes,
  // since the note is the only other copy of the images.
  for (const std::string& name : order) {
    Status st = open[name]->Sync();
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

Status ApplyReplacements(data::Session& s, const FileSwitch& change) {
  platform::FileSystem& files = s.platform.files;
  for (const FileReplacement& r : change.replacements) {
    if (!files.Exists(r.work)) continue;  // renamed already
    // A run cut off between the delete and the rename leaves only the work file. The next run then
    // skips the delete and goes straight to the rename.
    if (files.Exists(r.active)) {
      Status st = files.Delete(r.active);
      if (!st.ok()) return st;
    }
    Status st = files.Rename(r.work, r.active);
    if (!st.ok()) return st;
  }
  return Status::Ok();
}

Status Finish(data::Session& s, const FileSwitch& change, const std::string& note) {
  Status st = ApplyImages(s, change);
  if (!st.ok()) return st;
  st = ApplyReplacements(s, change);
  if (!st.ok()) return st;
  // Deleted last, and only after full success: a failure above leaves the note for
  // FinishFileSwitch.
  return s.platform.files.Delete(note);
}

}  // namespace

// Fields are separated by tabs, so a file name must not contain one. Record 3 of a file with
// 2-byte records holding 0x41 0x0A becomes I, 2, 3, 410A and the file name.
std::vector<std::string> SwitchNoteLines(const FileSwitch& change) {
  std::vector<std::string> lines{kFirstLine};
  for (const RecordImage& image : change.images)
    lines.push_back("I\t" + std::to_string(image.recordLength) + "\t" +
                    std::to_string(image.record) + "\t" + HexOf(image.bytes) + "\t" + image.file);
  for (const FileReplacement& r : change.replacements)
    lines.push_back("R\t" + r.work + "\t" + r.active);
  lines.push_back(kLastLine);
  return lines;
}

Status ParseSwitchNote(const std::vector<std::string>& lines, FileSwitch* change) {
  *change = FileSwitch{};
  if (lines.size() < 2 || lines.front() != kFirstLine || lines.back() != kLastLine)
    return Status::Corrupt("not a whole file switch note");
  // Runs between the first and last lines, already checked above. One bad line fails the whole
  // note, so callers apply nothing from it.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::vector<std::string_view> parts = SplitTabs(lines[i]);
    if (parts.size() == 5 && parts[0] == "I") {
      RecordImage image;
      if (!NumberOf(parts[1], &image.recordLength) || !NumberOf(parts[2], &image.record) ||
          image.recordLength <= 0 || image.record < 1 || !BytesOfHex(parts[3], &image.bytes) ||
          parts[4].empty())
        return Status::Corrupt("bad record image in the file switch note");
      image.file = std::string(parts[4]);
      change->images.push_back(std::move(image));
    } else if (parts.size() == 3 && parts[0] == "R" && !parts[1].empty() && !parts[2].empty()) {
      change->replacements.push_back({std::string(parts[1]), std::string(parts[2])});
    } else {
      return Status::Corrupt("bad line in the file switch note");
    }
  }
  return Status::Ok();
}

Status CommitFileSwitch(data::Session& s, const FileSwitch& change) {
  const std::string note = s.DataFileName(kSwitchNoteBase);
  // Nothing else is touched until the note is written, so a failure here leaves the data files as
  // they were.
  Status st = s.platform.files.WriteLines(note, SwitchNoteLines(change));
  if (!st.ok()) return st;
  return Finish(s, change, note);
}

Status FinishFileSwitch(data::Session& s) {
  const std::string note = s.DataFileName(kSwitchNoteBase);
  // No note means no switch is pending. A note that cannot be read or parsed stays in place, and
  // its error is returned.
  if (!s.platform.files.Exists(note)) return Status::Ok();
  std::vector<std::string> lines;
  Status st = s.platform.files.ReadLines(note, &lines);
  if (!st.ok()) return st;
  FileSwitch change;
  st = ParseSwitchNote(lines, &change);
  if (!st.ok()) return st;
  return Finish(s, change, note);
}

}  // namespace kestrel::maintenance
