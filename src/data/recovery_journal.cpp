/*
 * Makes an update of several record files take effect as a whole, even when it is interrupted.
 * While an update is open, wrapped files keep their writes and cuts in memory in the journal
 * object, and reads see them laid over the file. To commit, the held images and file steps are
 * encoded with checksums, written to the journal and synced, then applied to the real files, and
 * last the journal is marked empty. After an interruption, ReadJournal and ApplyIntent carry out
 * the same update again from the journal, so each step must bear being repeated.
 */
#include "data/recovery_journal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>

namespace kestrel::data {

using platform::RecordFile;
using platform::Status;

// The common reflected CRC-32: it starts from all ones and is inverted at the end. The text
// 123456789 gives 0xCBF43926, with eight bytes taken by the wide loop and one by the tail loop;
// empty input gives 0. Journals already on disk depend on these sums staying the same.
uint32_t Crc32(std::span<const uint8_t> bytes) {
  // Eight tables, so that the loop takes eight bytes a step (the same sums as one byte a step:
  // table k is the checksum of a byte followed by k zero bytes).
  static const std::array<std::array<uint32_t, 256>, 8> kTables = [] {
    std::array<std::array<uint32_t, 256>, 8> tables{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // One byte's eight bits are taken lowest first, which is why the polynomial is in its
      // bit-reversed form.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      tables[0][i] = c;
    }
    // Row t needs row t - 1 complete for the same byte, so t runs in the inner loop from 1 up.
    for (uint32_t i = 0; i < 256; ++i)
      for (int t = 1; t < 8; ++t)
        tables[t][i] = (tables[t - 1][i] >> 8) ^ tables[0][tables[t - 1][i] & 0xFF];
    return tables;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  const uint8_t* p = bytes.data();
  size_t left = bytes.size();
  for (; left >= 8; left -= 8, p += 8) {
    // The four bytes are joined by shifts, lowest first, so the sum does not depend on the byte
    // order of the machine. The running sum is 32 bits wide and therefore mixes into these four
    // bytes only; p[4] to p[7] are looked up as they are.
    const uint32_t low =
        crc ^ (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
          kTables[4][low >> 24] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^
          kTables[0][p[7]];
  }
  // The 0 to 7 bytes left over go one at a time.
  for (; left > 0; --left, ++p) crc = kTables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

namespace {

// The journal is written into a buffer sized beforehand: each step is put with plain copies.
class Writer {
 public:
  // The size must cover everything that is put: the methods below neither grow the buffer nor
  // check at_ against its end. Encode adds up the exact size first.
  explicit Writer(size_t size) : bytes_(size) {}
  // Puts the lowest width bytes, least significant first: 0x0102 with width 2 becomes 02 01.
  // Higher bits are dropped, so the value has to fit the width.
  void Number(uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes_[at_++] = static_cast<uint8_t>(value >> (8 * i));
  }
  void Bytes(const uint8_t* data, size_t size) {
    // An empty vector may give a null pointer, which memcpy must not be handed even for zero
    // bytes.
    if (size > 0) std::memcpy(bytes_.data() + at_, data, size);
    at_ += size;
  }
  // A length and then the characters, with no terminator: AB with a width of 2 becomes 02 00 41
  // 42.
  void Text(const std::string& text, int lengthWidth) {
    Number(text.size(), lengthWidth);
    Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  // Open to change, so that Encode can fill in the checksums after the body is written.
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
};

// One step of a file's records: a whole record ('W'), a run of consecutive whole records ('B')
// or the changed part of a record ('P').
struct Piece {
  char kind;
  // Record number, counted from 1.
  int64_t first;
  int64_t count;  // 'B'
  size_t offset;  // 'P'
  size_t width;   // 'P'
  // Points into the images being planned and owns nothing, so those must outlive the piece
  // unchanged. For 'P' it is the first changed byte, otherwise the start of the record.
  const uint8_t* bytes;
  // 'B': the images of the run, from the first
  std::map<int64_t, std::vector<uint8_t>>::const_iterator run;
};

// The steps for one file's images, in record order. With the file underneath (`base`), a
// record the file already holds is compared with it: one written again unchanged needs no step,
// one changed in a few bytes (a stamp, a link) only those bytes, from the first changed byte to
// the last. Images that must be whole and follow each other become runs.
std::vector<Piece> PlanImages(const JournalIntent::RecordImages& f, RecordFile* base) {
  const size_t length = static_cast<size_t>(f.recordLength);
  // Stays 0 without a file or when its record length differs, and then every image is written
  // whole. Records past the cut are removed before the images are written, so their old bytes are
  // no basis for a comparison: with 10 records and a cut at 6, an image of record 7 is whole.
  int64_t based = 0;  // records 1..based are compared with the file
  if (base && base->RecordLength() == f.recordLength) {
    based = base->RecordCount();
    if (f.cut >= 0) based = std::min(based, f.cut);
  }
  std::vector<Piece> pieces;
  std::vector<uint8_t> old;
  auto patch = f.patches.begin();
  // Puts the ready-made patches of records before the given number, which keeps the pieces in
  // record order.
  const auto putPatches = [&](int64_t before) {
    for (; patch != f.patches.end() && patch->first < before; ++patch)
      pieces.push_back({'P',
                        patch->first,
                        1,
                        patch->second.offset,
                        patch->second.bytes.size(),
                        patch->second.bytes.data(),
                        {}});
  };
  auto it = f.records.begin();
  while (it != f.records.end()) {
    // The run of consecutive images from here that the file holds, read from it in one block.
    const int64_t first = it->first;
    auto stop = it;
    int64_t next = first;
    while (stop != f.records.end() && stop->first == next && next <= based) {
      ++stop;
      ++next;
    }
    bool compared = next > first;
    if (compared) {
      old.resize(static_cast<size_t>(next - first) * length);
      // A failed read is no error here: the images of this run are then written whole, which costs
      // room but loses nothing.
      compared = base->ReadBlock(first, next - first, old).ok();
    } else {
      // The loop above took nothing, so one image is taken here; otherwise the outer loop would
      // never advance.
      ++stop;  // past what the file holds: whole
    }
    for (; it != stop; ++it) {
      const int64_t n = it->first;
      putPatches(n);
      const uint8_t* image = it->second.data();
      if (compared) {
        const uint8_t* was = old.data() + static_cast<size_t>(n - first) * length;
        if (std::memcmp(image, was, length) == 0) continue;  // as it stands
        // The images differ in at least one byte, so both scans below stop by themselves. If only
        // bytes 10 and 13 differ, from is 10 and to is 14, and the part is 4 bytes wide.
        size_t from = 0, to = length;
        while (image[from] == was[from]) ++from;
        while (image[to - 1] == was[to - 1]) --to;
        // A part costs 4 bytes more than a whole record's step, for its offset and width. With
        // records of 8 bytes, 3 changed bytes make a part (7 < 8), while 4 do not.
        if (to - from + 4 < length) {
          pieces.push_back({'P', n, 1, from, to - from, image + from, {}});
          continue;
        }
      }
      Piece* last = pieces.empty() ? nullptr : &pieces.back();
      // A whole image that follows directly on the last piece joins it. A part or a skipped record
      // in between starts a new piece, since the numbers of a run must have no gap.
      if (last && last->kind != 'P' && last->first + last->count == n) {
        last->kind = 'B';
        ++last->count;
      } else {
        // The count is 1 and the iterator is set even for a single record, so that the branch
        // above can turn this piece into a run by changing just kind and count.
        pieces.push_back({'W', n, 1, 0, 0, image, it});
      }
    }
  }
  // What is left are the patches from the last image's record onwards, or all of them when there
  // are no images.
  putPatches(std::numeric_limits<int64_t>::max());
  return pieces;
}

// Must agree byte for byte with PutFileStep, since the writer's buffer is sized from it. Deleting
// A.TMP takes 1 for the kind, 2 for the name's length and 5 for the name: 8 bytes.
size_t FileStepSize(const JournalIntent::FileStep& step) {
  size_t size = 1 + 2 + step.name.size();
  if (step.kind == 'R') size += 2 + step.target.size();
  if (step.kind == 'L') {
    size += 4;
    for (const std::string& line : step.lines) size += 4 + line.size();
  }
  return size;
}

// DecodeIntent reads these fields back in the same order and widths, so the two have to change
// together.
void PutFileStep(Writer& out, const JournalIntent::FileStep& step) {
  out.Number(static_cast<uint8_t>(step.kind), 1);
  out.Text(step.name, 2);
  if (step.kind == 'R') out.Text(step.target, 2);
  if (step.kind == 'L') {
    out.Number(step.lines.size(), 4);
    for (const std::string& line : step.lines) out.Text(line, 4);
  }
}

// A file's images with the file they are written to, when it is at hand (see PlanImages).
struct ImageSource {
  const JournalIntent::RecordImages* images;
  // Null when an intent is encoded on its own; nothing is compared then.
  RecordFile* base;
};

// Must agree with PutPiece. With a name of 8 characters the common part is 19 bytes; for records
// of 58 bytes a whole one then takes 77, a run of three 197, and a part of 4 bytes 27.
size_t PieceSize(const JournalIntent::RecordImages& f, const Piece& piece) {
  const size_t named = 1 + 2 + f.name.size() + 4 + 4;
  const size_t length = static_cast<size_t>(f.recordLength);
  switch (piece.kind) {
    case 'B':
      return named + 4 + static_cast<size_t>(piece.count) * length;
    case 'P':
      return named + 2 + 2 + piece.width;
  }
  return named + length;
}

void PutPiece(Writer& out, const JournalIntent::RecordImages& f, const Piece& piece) {
  const size_t length = static_cast<size_t>(f.recordLength);
  out.Number(static_cast<uint8_t>(piece.kind), 1);
  out.Text(f.name, 2);
  out.Number(static_cast<uint64_t>(f.recordLength), 4);
  out.Number(static_cast<uint64_t>(piece.first), 4);
  switch (piece.kind) {
    case 'B': {
      out.Number(static_cast<uint64_t>(piece.count), 4);
      // The records of a run are neighbours in the map as well, so stepping the iterator visits
      // exactly these images.
      auto it = piece.run;
      for (int64_t k = 0; k < piece.count; ++k, ++it) out.Bytes(it->second.data(), length);
      break;
    }
    case 'P':
      out.Number(piece.offset, 2);
      out.Number(piece.width, 2);
      out.Bytes(piece.bytes, piece.width);
      break;
    default:
      out.Bytes(piece.bytes, length);
  }
}

// Header and steps of the images of `files` and of `steps`, in order.
std::vector<uint8_t> Encode(std::span<const ImageSource> files,
                            const std::vector<JournalIntent::FileStep>& steps) {
  // Sizes are added up in a first pass and the bytes are put in a second. The plans are kept
  // between the two, so both passes see the same pieces and each file is compared only once.
  uint64_t count = steps.size();
  size_t size = kJournalHeaderLength;
  std::vector<std::vector<Piece>> plans;
  plans.reserve(files.size());
  for (const ImageSource& source : files) {
    const JournalIntent::RecordImages& f = *source.images;
    plans.push_back(PlanImages(f, source.base));
    // A cut takes a step of its own: kind, name, record length and the number of records kept. It
    // is put ahead of the file's images, as it is also applied before them.
    if (f.cut >= 0) {
      size += 1 + 2 + f.name.size() + 4 + 4;
      ++count;
    }
    for (const Piece& piece : plans.back()) size += PieceSize(f, piece);
    count += plans.back().size();
  }
  for (const JournalIntent::FileStep& step : steps) size += FileStepSize(step);
  Writer out(size);
  // The header takes 24 bytes: the magic at 0, the step count at 8, the body length at 12, the
  // body's checksum at 16 and the header's own at 20.
  out.Bytes(reinterpret_cast<const uint8_t*>(kJournalMagic), 8);
  out.Number(count, 4);
  out.Number(size - kJournalHeaderLength, 4);
  out.Number(0, 8);  // the checksums, once the body is there
  for (size_t i = 0; i < files.size(); ++i) {
    const JournalIntent::RecordImages& f = *files[i].images;
    if (f.cut >= 0) {
      out.Number('T', 1);
      out.Text(f.name, 2);
      out.Number(static_cast<uint64_t>(f.recordLength), 4);
      out.Number(static_cast<uint64_t>(f.cut), 4);
    }
    for (const Piece& piece : plans[i]) PutPiece(out, f, piece);
  }
  for (const JournalIntent::FileStep& step : steps) PutFileStep(out, step);
  std::vector<uint8_t>& bytes = out.bytes();
  // The body's checksum has to be in place first, because the header's checksum covers it along
  // with the 16 bytes before it.
  const uint32_t bodyCrc = Crc32(std::span(bytes).subspan(kJournalHeaderLength));
  for (int i = 0; i < 4; ++i) bytes[16 + i] = static_cast<uint8_t>(bodyCrc >> (8 * i));
  const uint32_t headerCrc = Crc32(std::span(bytes).first(20));
  for (int i = 0; i < 4; ++i) bytes[20 + i] = static_cast<uint8_t>(headerCrc >> (8 * i));
  return bytes;
}

// Reads the steps of a journal body, refusing any length that runs past its end.
class Reader {
 public:
  // Keeps a view only, so the bytes must outlive the reader and the spans it hands out.
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Number(int width, uint64_t* value) {
    // Compared with what is left rather than by adding to at_, so a huge length cannot wrap
    // around. at_ never passes the end, which keeps the subtraction from going below zero.
    if (static_cast<size_t>(width) > bytes_.size() - at_) return false;
    *value = 0;
    for (int i = 0; i < width; ++i) *value |= static_cast<uint64_t>(bytes_[at_ + i]) << (8 * i);
    at_ += static_cast<size_t>(width);
    return true;
  }
  // Hands out a view without copying; the count comes from the journal and may be any number.
  bool Bytes(uint64_t count, std::span<const uint8_t>* out) {
    if (count > bytes_.size() - at_) return false;
    *out = bytes_.subspan(at_, static_cast<size_t>(count));
    at_ += static_cast<size_t>(count);
    return true;
  }
  bool Text(int lengthWidth, std::string* text) {
    uint64_t length;
    std::span<const uint8_t> b;
    if (!Number(lengthWidth, &length) || !Bytes(length, &b)) return false;
    text->assign(b.begin(), b.end());
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// Every damage found in a journal is reported as Corrupt, which callers can tell from a failed
// read.
Status Torn(const std::string& what) { return Status::Corrupt("recovery journal: " + what); }

// Writes the images of one file in runs of consecutive records; the caller syncs the file once
// every file of the update is written (the syncs then find the others' writes under way).
Status WriteImages(RecordFile& file, const JournalIntent::RecordImages& images) {
  if (file.RecordLength() != images.recordLength)
    return Status::Invalid(images.name + ": record length differs from the journal's");
  // The cut comes before the writes, or it would take away new records that lie past it. Both can
  // be repeated: after an interruption the file is cut again and every image written again, with
  // the same result.
  if (images.cut >= 0 && images.cut < file.RecordCount()) {
    Status s = file.Truncate(images.cut);
    if (!s.ok()) return s;
  }
  const size_t length = static_cast<size_t>(images.recordLength);
  auto it = images.records.begin();
  std::vector<uint8_t> run;
  while (it != images.records.end()) {
    const int64_t first = it->first;
    int64_t next = first;
    run.clear();
    // Collects images as long as the record numbers follow each other: 3, 4, 5 and 9 make a block
    // of three and a single write.
    while (it != images.records.end() && it->first == next) {
      run.insert(run.end(), it->second.begin(), it->second.begin() + length);
      ++it;
      ++next;
    }
    Status s =
        next - first == 1 ? file.Write(first, run) : file.WriteBlock(first, next - first, run);
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

Status SyncAll(const std::vector<std::shared_ptr<RecordFile>>& written) {
  for (const std::shared_ptr<RecordFile>& file : written) {
    Status s = file->Sync();
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

// Each step can be carried out again after an interruption at any point, because it first looks at
// which files are still there.
Status ApplyFileStep(platform::FileSystem& files, const JournalIntent::FileStep& step) {
  switch (step.kind) {
    case 'L':
      return files.WriteLines(step.name, step.lines);
    case 'R': {
      if (!files.Exists(step.name)) return Status::Ok();  // done before
      // The target goes first to make room for the rename. An interruption between the two leaves
      // the file under its first name, so the next try finds it and finishes the rename.
      if (files.Exists(step.target)) {
        Status s = files.Delete(step.target);
        if (!s.ok()) return s;
      }
      return files.Rename(step.name, step.target);
    }
    case 'D':
      if (!files.Exists(step.name)) return Status::Ok();
      return files.Delete(step.name);
  }
  return Status::Invalid("recovery journal: unknown step");
}

// The file steps in order, then a sync of each folder they renamed or deleted in: the journal is
// marked empty next, and the sync of its bytes does not carry another file's folder entries.
Status ApplyFileSteps(platform::FileSystem& files,
                      const std::vector<JournalIntent::FileStep>& steps) {
  std::map<std::string, std::string> folders;  // host folder -> a DOS name in it
  const auto note = [&](const std::string& dosName) {
    const std::string host = files.HostPath(dosName);
    // Cuts the path behind its last slash, and emplace keeps the first name seen for a folder, so
    // several files in one folder lead to a single sync. A path without a slash gives an empty
    // key.
    folders.emplace(host.substr(0, host.find_last_of('/') + 1), dosName);
  };
  for (const JournalIntent::FileStep& step : steps) {
    Status s = ApplyFileStep(files, step);
    if (!s.ok()) return s;
    // The two names may lie in different folders, and then both need a sync.
    if (step.kind == 'R') {
      note(step.name);
      note(step.target);
    } else if (step.kind == 'D') {
      note(step.name);
    }
  }
  for (const auto& [folder, dosName] : folders) {
    Status s = files.SyncFolder(dosName);
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

// The journal's blocks from the first, padded with blanks to whole blocks.
std::vector<uint8_t> Blocks(std::vector<uint8_t> bytes, int64_t* blocks) {
  *blocks = static_cast<int64_t>((bytes.size() + kJournalBlockLength - 1) / kJournalBlockLength);
  // The padding is never taken for a step, since the header tells where the body ends.
  bytes.resize(static_cast<size_t>(*blocks) * kJournalBlockLength, ' ');
  return bytes;
}

}  // namespace

// Encodes an intent without looking at the files it is for: its records go in whole and its
// patches as they are.
std::vector<uint8_t> EncodeIntent(const JournalIntent& intent) {
  std::vector<ImageSource> files;
  for (const JournalIntent::RecordImages& f : intent.files) files.push_back({&f, nullptr});
  return Encode(files, intent.steps);
}

// Nothing is used before it is checked: the header's checksum comes before the body length is
// relied on, and the body's checksum before any step is read. On failure the intent may hold the
// steps read so far and must not be applied.
Status DecodeIntent(std::span<const uint8_t> bytes, JournalIntent* intent) {
  *intent = JournalIntent{};
  if (bytes.size() < static_cast<size_t>(kJournalHeaderLength)) return Torn("short header");
  Reader header(bytes.first(kJournalHeaderLength));
  std::span<const uint8_t> magic;
  uint64_t steps, bodyLength, bodyCrc, headerCrc;
  if (!header.Bytes(8, &magic) || std::memcmp(magic.data(), kJournalMagic, 8) != 0)
    return Torn("not a journal");
  if (!header.Number(4, &steps) || !header.Number(4, &bodyLength) || !header.Number(4, &bodyCrc) ||
      !header.Number(4, &headerCrc) || Crc32(bytes.first(20)) != headerCrc)
    return Torn("header checksum");
  // More bytes than the body needs are accepted, because the journal is written in whole blocks.
  if (bodyLength > bytes.size() - kJournalHeaderLength) return Torn("body cut short");
  std::span<const uint8_t> body = bytes.subspan(kJournalHeaderLength, bodyLength);
  if (Crc32(body) != bodyCrc) return Torn("body checksum");

  Reader in(body);
  for (uint64_t i = 0; i < steps; ++i) {
    uint64_t kind;
    std::string name;
    if (!in.Number(1, &kind) || !in.Text(2, &name)) return Torn("step cut short");
    if (kind == 'T' || kind == 'W' || kind == 'B' || kind == 'P') {
      uint64_t length, number;
      if (!in.Number(4, &length) || !in.Number(4, &number) || length == 0)
        return Torn("record step");
      // Steps in a row with the same name belong to one file. A cut of -1 means none, as 0 is a
      // real cut that empties the file.
      if (intent->files.empty() || intent->files.back().name != name)
        intent->files.push_back({name, static_cast<int>(length), -1, {}, {}});
      JournalIntent::RecordImages& f = intent->files.back();
      if (f.recordLength != static_cast<int>(length)) return Torn("record length");
      if (kind == 'T') {
        f.cut = static_cast<int64_t>(number);
        continue;
      }
      // Records count from 1. A cut was dealt with above, where 0 is allowed.
      if (number == 0) return Torn("record number");
      // These values fit a single whole record; a block replaces the count, and a part replaces
      // the offset and width.
      uint64_t count = 1, offset = 0, width = length;
      if (kind == 'B' && (!in.Number(4, &count) || count == 0)) return Torn("record block");
      if (kind == 'P' && (!in.Number(2, &offset) || !in.Number(2, &width) || width == 0 ||
                          offset + width > length))
        return Torn("record part");
      std::span<const uint8_t> image;
      // Keeps the last record number within 32 bits. It also bounds the count, so that count times
      // width, both below 2 to the 32nd, cannot wrap in 64 bits before Bytes checks it.
      if (count > (std::numeric_limits<uint32_t>::max() - number) ||
          !in.Bytes(count * width, &image))
        return Torn("record image");
      // Kept apart from the whole images, since the rest of the record is known only to the file.
      // A second part for the same record replaces the first.
      if (kind == 'P') {
        f.patches[static_cast<int64_t>(number)] = {static_cast<size_t>(offset),
                                                   {image.begin(), image.end()}};
        continue;
      }
      for (uint64_t k = 0; k < count; ++k) {
        auto bytes = image.subspan(k * length, length);
        f.records[static_cast<int64_t>(number + k)].assign(bytes.begin(), bytes.end());
      }
      continue;
    }
    JournalIntent::FileStep step;
    step.kind = static_cast<char>(kind);
    step.name = name;
    if (kind == 'R') {
      if (!in.Text(2, &step.target)) return Torn("replace step");
    } else if (kind == 'L') {
      uint64_t count;
      if (!in.Number(4, &count)) return Torn("text step");
      for (uint64_t k = 0; k < count; ++k) {
        std::string line;
        if (!in.Text(4, &line)) return Torn("text step");
        step.lines.push_back(std::move(line));
      }
    } else if (kind != 'D') {
      return Torn("unknown step");
    }
    intent->steps.push_back(std::move(step));
  }
  // The step count and the body length must agree, so bytes left over mean damage even when both
  // checksums match.
  if (!in.AtEnd()) return Torn("bytes after the last step");
  return Status::Ok();
}

// Carries out an intent read back from the journal, on files obtained through open. It stops at
// the first failure; the journal is not touched here, so the whole intent can be applied again.
Status ApplyIntent(platform::FileSystem& files, const JournalIntent& intent,
                   const ImageFileOpener& open) {
  std::vector<std::shared_ptr<RecordFile>> written;
  for (const JournalIntent::RecordImages& images : intent.files) {
    std::shared_ptr<RecordFile> file;
    Status s = open(images, &file);
    if (!s.ok()) return s;
    written.push_back(file);
    if (images.patches.empty()) {
      s = WriteImages(*file, images);
    } else {
      // A changed part goes into the record as the file holds it: outside the part its bytes are
      // the same before and after the update, however far an earlier try got.
      JournalIntent::RecordImages whole = images;
      const size_t length = static_cast<size_t>(images.recordLength);
      for (const auto& [n, part] : images.patches) {
        std::vector<uint8_t>& image = whole.records[n];
        // Blanks stand in for a record the file does not reach yet; NotFound is accepted below for
        // that reason.
        image.assign(length, ' ');
        // With a different record length nothing is read, and WriteImages refuses the file.
        if (file->RecordLength() == images.recordLength) {
          s = file->Read(n, image);
          if (!s.ok() && !s.IsNotFound()) return s;
        }
        std::copy(part.bytes.begin(), part.bytes.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(part.offset));
      }
      s = WriteImages(*file, whole);
    }
    if (!s.ok()) return s;
  }
  // The records must be durable before files are replaced or deleted, as a step may remove
  // something the update can no longer go back to.
  Status s = SyncAll(written);
  return s.ok() ? ApplyFileSteps(files, intent.steps) : s;
}

Status WriteJournal(RecordFile& journal, const JournalIntent& intent) {
  return WriteJournal(journal, EncodeIntent(intent));
}

// The journal's record length has to be kJournalBlockLength. Only an Ok from here, after the sync,
// lets the real files be changed: before that, an interruption could leave them half written with
// nothing to finish them from.
Status WriteJournal(RecordFile& journal, std::vector<uint8_t> bytes) {
  int64_t blocks = 0;
  bytes = Blocks(std::move(bytes), &blocks);
  // Blocks of a longer earlier journal may stay behind the new ones; the body length in the header
  // keeps them from being read.
  Status s = journal.WriteBlock(1, blocks, bytes);
  if (s.ok()) s = journal.Sync();
  return s;
}

// Marks the update as finished by putting a header with no steps and an empty body over the first
// block. Call it only after the update is applied and synced, because the old steps can no longer
// be reached afterwards.
Status ClearJournal(RecordFile& journal) {
  int64_t blocks = 0;
  const std::vector<uint8_t> header = Blocks(EncodeIntent({}), &blocks);
  Status s = journal.Write(1, header);
  if (s.ok()) s = journal.Sync();
  // Cut back after the mark is durable: whichever of the two a crash keeps, the journal holds
  // no update. The cut is made durable by the next update's sync.
  if (s.ok() && journal.RecordCount() > kJournalMostKeptBlocks)
    s = journal.Truncate(kJournalKeptBlocks);
  return s;
}

// A damaged journal gives false, not true: it cannot be read, but it may stand for an update that
// was under way.
bool HoldsNoUpdate(std::span<const uint8_t> journalFile) {
  JournalIntent intent;
  return journalFile.empty() || (DecodeIntent(journalFile, &intent).ok() && intent.empty());
}

Status ReadJournal(RecordFile& journal, JournalIntent* intent) {
  *intent = JournalIntent{};
  const int64_t length = journal.Length();
  // An empty or absent journal is an ordinary state and gives an empty intent.
  if (length <= 0) return Status::Ok();
  // Whole blocks only: a torn last block fails the checksum anyway.
  const int64_t blocks = length / kJournalBlockLength;
  if (blocks == 0) return Torn("short header");
  // The first block tells how many the intent takes: only those are read, so that whatever
  // else lies in the file's place (a huge file of junk) is never read whole.
  std::vector<uint8_t> bytes(kJournalBlockLength, ' ');
  Status s = journal.ReadBlock(1, 1, bytes);
  if (!s.ok() && !s.IsNotFound()) return s;
  // The bytes at 12 mean a length only in a journal, so the magic is checked before they are used.
  if (std::memcmp(bytes.data(), kJournalMagic, 8) != 0) return Torn("not a journal");
  uint64_t bodyLength = 0;
  for (int i = 3; i >= 0; --i) bodyLength = bodyLength << 8 | bytes[12 + static_cast<size_t>(i)];
  // Rounds up to whole blocks: header and body that just fill one block need 1, and one byte more
  // needs 2.
  const int64_t needed = static_cast<int64_t>(
      (kJournalHeaderLength + bodyLength + kJournalBlockLength - 1) / kJournalBlockLength);
  // The length has not been through a checksum yet, so it is held against the real file size
  // before any memory is taken for it.
  if (needed > blocks) return Torn("body cut short");
  bytes.resize(static_cast<size_t>(needed) * kJournalBlockLength, ' ');
  if (needed > 1) {
    s = journal.ReadBlock(2, needed - 1, std::span<uint8_t>(bytes).subspan(kJournalBlockLength));
    if (!s.ok() && !s.IsNotFound()) return s;
  }
  // Checks both checksums over the bytes read, including the body length already used above.
  return DecodeIntent(bytes, intent);
}

// ---- the held writes of an open update ----

namespace {

// One open file as its users see it. Outside an update calls go to the file beneath, except that
// writes and cuts are refused while an earlier update is unfinished; inside one, changes go to the
// journal's entry for the file and the file itself stays untouched.
class JournaledRecordFile : public RecordFile {
 public:
  JournaledRecordFile(std::shared_ptr<RecoveryJournal> journal, std::string dosName,
                      std::string key, std::shared_ptr<RecordFile> file)
      : journal_(std::move(journal)),
        dosName_(std::move(dosName)),
        key_(std::move(key)),
        file_(std::move(file)) {}

  int RecordLength() const override { return file_->RecordLength(); }

  // The cut applies first, then the highest held record can lengthen the file again: 10 records on
  // disk, a cut at 6 and a held record 8 give a length of 8 records.
  int64_t Length() override {
    int64_t length = file_->Length();
    const RecoveryJournal::Held* held = Held();
    if (!held) return length;
    const int64_t recordLength = RecordLength();
    if (held->images.cut >= 0) length = std::min(length, held->images.cut * recordLength);
    if (!held->images.records.empty())
      length = std::max(length, held->images.records.rbegin()->first * recordLength);
    return length;
  }

  Status Read(int64_t n, std::span<uint8_t> out) override { return ReadBlock(n, 1, out); }

  Status ReadBlock(int64_t first, int64_t count, std::span<uint8_t> out) override {
    const RecoveryJournal::Held* held = Held();
    if (!held) return file_->ReadBlock(first, count, out);
    const size_t length = static_cast<size_t>(RecordLength());
    if (first < 1 || count < 0 || out.size() < static_cast<size_t>(count) * length)
      return Status::Invalid(dosName_ + ": bad record request");
    Status s = file_->ReadBlock(first, count, out);
    // NotFound is no failure yet, since held records may reach past the end of the file on disk;
    // the check against Length() at the end decides.
    if (!s.ok() && !s.IsNotFound()) return s;
    const JournalIntent::RecordImages& images = held->images;
    for (int64_t n = first; n < first + count; ++n) {
      // Records past the cut still exist on disk, so their old bytes are blanked. With a cut at 6
      // and a held record 8, record 7 reads as blanks, and 8 gets its image from the loop below.
      if (images.cut >= 0 && n > images.cut) {
        auto at = out.begin() + static_cast<std::ptrdiff_t>((n - first) * length);
        std::fill(at, at + static_cast<std::ptrdiff_t>(length), ' ');
      }
    }
    for (auto it = images.records.lower_bound(first);
         it != images.records.end() && it->first < first + count; ++it) {
      std::copy(it->second.begin(), it->second.begin() + static_cast<std::ptrdiff_t>(length),
                out.begin() + static_cast<std::ptrdiff_t>((it->first - first) * length));
    }
    const int64_t records = Length() / static_cast<int64_t>(length);
    // With 8 records, a request for 7 to 9 reports record 9. The records that do exist have been
    // filled in by then.
    if (first + count - 1 > records)
      return Status::NotFound(dosName_ + ": record " +
                              std::to_string(std::max(first, records + 1)) + " beyond the end");
    return Status::Ok();
  }

  Status Write(int64_t n, std::span<const uint8_t> in) override {
    if (!journal_->Holding()) return journal_->unfinished ? Unfinished() : file_->Write(n, in);
    const size_t length = static_cast<size_t>(RecordLength());
    if (n < 1 || in.size() < length) return Status::Invalid(dosName_ + ": bad record write");
    RecoveryJournal::Held& held = Hold();
    // A later write of the same record replaces the earlier one, so only the last state reaches
    // the journal.
    held.images.records[n].assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(length));
    return Status::Ok();
  }

  Status WriteBlock(int64_t first, int64_t count, std::span<const uint8_t> in) override {
    if (!journal_->Holding())
      return journal_->unfinished ? Unfinished() : file_->WriteBlock(first, count, in);
    return RecordFile::WriteBlock(first, count, in);
  }

  Status Truncate(int64_t records) override {
    if (!journal_->Holding()) return journal_->unfinished ? Unfinished() : file_->Truncate(records);
    if (records < 0) return Status::Invalid(dosName_ + ": bad truncation");
    RecoveryJournal::Held& held = Hold();
    auto& images = held.images;
    // Held images past the new end go, while the one at the end stays: a cut at 5 drops 6 and up.
    images.records.erase(images.records.upper_bound(records), images.records.end());
    // The lowest cut of the update counts. After a cut at 6, writes of 7 and 8 and a cut at 7, it
    // stays 6; raising it to 7 would let the old record 7 on disk count again.
    images.cut = images.cut < 0 ? records : std::min(images.cut, records);
    return Status::Ok();
  }

  // Inside an update the commit makes everything durable at once.
  Status Sync() override { return journal_->Holding() ? Status::Ok() : file_->Sync(); }

 private:
  Status Unfinished() const {
    return Status::IoError(dosName_ +
                           ": not written: an earlier update is not yet finished on disk");
  }

  // What the update holds for this file, looked up by name only when the journal has forgotten
  // something since the last look (every read and write of an update asks).
  const RecoveryJournal::Held* Held() {
    if (!journal_->Holding()) return nullptr;
    // A null pointer is looked up every time, because another wrapper with the same key may have
    // made the entry since.
    if (!held_ || seen_ != journal_->Generation()) {
      held_ = journal_->Find(key_);
      seen_ = journal_->Generation();
    }
    return held_;
  }
  // Like Held(), but makes the entry when there is none. Callers check Holding() first.
  RecoveryJournal::Held& Hold() {
    if (!held_ || seen_ != journal_->Generation()) {
      held_ = &journal_->Hold(key_, dosName_, file_);
      seen_ = journal_->Generation();
    }
    return *held_;
  }

  std::shared_ptr<RecoveryJournal> journal_;
  std::string dosName_;
  std::string key_;
  std::shared_ptr<RecordFile> file_;
  // Borrowed from the journal and valid only while seen_ equals its generation.
  RecoveryJournal::Held* held_ = nullptr;
  uint64_t seen_ = 0;
};

}  // namespace

// The wrapper shares ownership of the journal, so the journal itself must already be owned by a
// shared_ptr. The file becomes shared too, because a held entry keeps it open for the commit even
// if the wrapper is gone by then.
std::unique_ptr<RecordFile> RecoveryJournal::Wrap(const std::string& dosName,
                                                  const std::string& key,
                                                  std::unique_ptr<RecordFile> file) {
  return std::make_unique<JournaledRecordFile>(shared_from_this(), dosName, key,
                                               std::shared_ptr<RecordFile>(std::move(file)));
}

RecoveryJournal::Held* RecoveryJournal::Find(const std::string& key) {
  auto it = held_.find(key);
  return it == held_.end() ? nullptr : &it->second;
}

// Wrappers with the same key share one entry, and so see each other's writes. The name and file of
// the first one to write are kept; those passed later are ignored.
RecoveryJournal::Held& RecoveryJournal::Hold(const std::string& key, const std::string& dosName,
                                             const std::shared_ptr<RecordFile>& file) {
  auto it = held_.find(key);
  if (it == held_.end()) {
    Held held;
    held.images.name = dosName;
    held.images.recordLength = file->RecordLength();
    held.file = file;
    it = held_.emplace(key, std::move(held)).first;
  }
  return it->second;
}

// This and the two methods below only note a step. The steps run in the order noted, after all
// records of the update are written and synced.
void RecoveryJournal::ReplaceFile(const std::string& temporary, const std::string& target) {
  steps_.push_back({'R', temporary, target, {}});
}

void RecoveryJournal::DeleteFile(const std::string& name) { steps_.push_back({'D', name, {}, {}}); }

void RecoveryJournal::WriteTextFile(const std::string& name, std::vector<std::string> lines) {
  steps_.push_back({'L', name, {}, std::move(lines)});
}

// Makes a copy that owns its bytes and stays valid after Drop(). Records that match the file are
// left out, and slightly changed ones become patches.
JournalIntent RecoveryJournal::Intent() const {
  JournalIntent intent;
  for (const auto& [key, held] : held_) {
    JournalIntent::RecordImages& f = intent.files.emplace_back();
    f.name = held.images.name;
    f.recordLength = held.images.recordLength;
    f.cut = held.images.cut;
    const size_t length = static_cast<size_t>(f.recordLength);
    for (const Piece& piece : PlanImages(held.images, held.file.get())) {
      if (piece.kind == 'P') {
        f.patches[piece.first] = {piece.offset, {piece.bytes, piece.bytes + piece.width}};
        continue;
      }
      // A single record is a run with a count of 1, so one loop serves both kinds.
      auto it = held.images.records.find(piece.first);
      for (int64_t k = 0; k < piece.count; ++k, ++it)
        f.records[it->first].assign(it->second.begin(), it->second.begin() + length);
    }
  }
  intent.steps = steps_;
  return intent;
}

std::vector<uint8_t> RecoveryJournal::Encode() const {
  // The held images as they are, in the order Intent() gives them, without copying them first.
  std::vector<ImageSource> files;
  files.reserve(held_.size());
  for (const auto& [key, held] : held_) files.push_back({&held.images, held.file.get()});
  // The namespace is needed here, since the member of the same name hides the free function.
  return data::Encode(files, steps_);
}

// Writes from the held images in memory rather than from the journal's bytes. The held entries and
// steps stay in place whether it succeeds or fails; only Drop() removes them.
Status RecoveryJournal::Apply(platform::FileSystem& files) {
  std::vector<std::shared_ptr<RecordFile>> written;
  for (const auto& [key, held] : held_) {
    // A file with no cut and no image that differs is neither written nor synced.
    if (held.images.cut < 0 && PlanImages(held.images, held.file.get()).empty()) continue;
    Status s = WriteImages(*held.file, held.images);
    if (!s.ok()) return s;
    written.push_back(held.file);
  }
  Status s = SyncAll(written);
  return s.ok() ? ApplyFileSteps(files, steps_) : s;
}

// The new generation makes each wrapper look its entry up again; without it they would follow
// pointers to entries cleared here.
void RecoveryJournal::Drop() {
  ++generation_;
  held_.clear();
  steps_.clear();
}

}  // namespace kestrel::data
