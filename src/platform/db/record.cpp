/*
 * Implements the typed fields of a record buffer and the record that groups them. A field or key
 * given an owner enters itself in the owner's list while it is constructed, so declaration order
 * fixes both column order and image offsets. Record works on those lists through the virtual
 * methods of Field: assign pairs fields by position, and image has them write one after another.
 * The lists hold bare pointers to members of the record, so they are valid only as long as that
 * object.
 */
#include "platform/db/record.h"

#include <fmt/format.h>
#include <cstring>

#include "platform/rt/text.h"
#include "platform/rt/utf8.h"

namespace db {

namespace {

template <class T>
void put_le(char* out, T v) {
  using U = std::make_unsigned_t<T>;
  // Shifting the unsigned form gives the same bytes on any machine: the 16-bit value 258 is
  // written as 02 01, and -2 as FE FF.
  U u = static_cast<U>(v);
  for (size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<char>((u >> (8 * i)) & 0xff);
}

// The record image keeps DATE as day, month, year (16-bit) and TIME as hundredths,
// seconds, minutes, hours.
void write_date(char* out, rt::Date d) {
  if (d <= 0) {
    std::memset(out, 0, 4);
    return;
  }
  out[0] = static_cast<char>(rt::day(d));
  out[1] = static_cast<char>(rt::month(d));
  // The year takes the last two bytes, low byte first: 15 March 2024 is written 0F 03 E8 07.
  put_le<int16_t>(out + 2, static_cast<int16_t>(rt::year(d)));
}

void write_time(char* out, rt::Time t) {
  if (t <= 0) {
    std::memset(out, 0, 4);
    return;
  }
  out[0] = static_cast<char>(rt::hundredths(t));
  out[1] = static_cast<char>(rt::seconds(t));
  out[2] = static_cast<char>(rt::minutes(t));
  out[3] = static_cast<char>(rt::hours(t));
}

}  // namespace

Field::Field(Record* owner, const char* name, Kind kind, int bytes)
    : name_(name), kind_(kind), bytes_(bytes) {
  // The halves of a stamp pass no owner; registering them would add two columns beside the stamp's
  // own.
  if (owner) owner->fields_.push_back(this);
}

template <class T, Kind K, int Bytes>
std::string NumberField<T, K, Bytes>::text() const {
  if constexpr (std::is_floating_point_v<T>) {
    return fmt::format("{}", v_);
  } else {
    return std::to_string(static_cast<long long>(v_));
  }
}

template <class T, Kind K, int Bytes>
void NumberField<T, K, Bytes>::set_text(std::string_view s) {
  v_ = static_cast<T>(rt::to_number(s));
}

template <class T, Kind K, int Bytes>
void NumberField<T, K, Bytes>::write_image(char* out) const {
  if constexpr (K == Kind::Date) {
    write_date(out, v_);
  } else if constexpr (K == Kind::Time) {
    write_time(out, v_);
  } else if constexpr (std::is_floating_point_v<T>) {
    // The bits of the double are copied unchanged into an integer so that put_le can order the
    // bytes.
    uint64_t bits;
    std::memcpy(&bits, &v_, sizeof bits);
    put_le<uint64_t>(out, bits);
  } else {
    put_le<T>(out, v_);
  }
}

// The template's larger methods are defined only in this source, so a new combination of type,
// kind and size must be instantiated here or its users will not link.
template class NumberField<int32_t, Kind::Long, 4>;
template class NumberField<int16_t, Kind::Short, 2>;
template class NumberField<uint8_t, Kind::Byte, 1>;
template class NumberField<double, Kind::Real, 8>;
template class NumberField<int32_t, Kind::Date, 4>;
template class NumberField<int32_t, Kind::Time, 4>;

TextField::TextField(Record* owner, const char* name, int bytes, Kind kind)
    : Field(owner, name, kind, bytes) {}

TextField& TextField::operator=(std::string_view s) {
  // A text no longer in bytes than the size holds no more characters: no need to count.
  const size_t cap = capacity();
  // Capacity counts characters, not bytes: "ñandú" is 5 characters but 7 bytes, so a byte count
  // alone would cut too early or split a letter.
  v_.assign(s.data(), s.size() <= cap ? s.size() : rt::utf8::offset(s, cap));
  return *this;
}

bool TextField::operator==(std::string_view s) const {
  return rt::equal_clipped(v_, s);
}

bool TextField::empty() const {
  return v_.find_first_not_of(' ') == std::string::npos;
}

std::string TextField::text() const {
  return rt::clip(v_);
}

double TextField::number() const {
  return rt::to_number(v_);
}

// Whole numbers are written without a decimal part, so 12.0 gives "12" while 2.5 gives "2.5".
void TextField::set_number(double v) {
  *this = (v == static_cast<long long>(v)) ? std::to_string(static_cast<long long>(v))
                                           : fmt::format("{}", v);
}

void TextField::copy_from(const Field& other) {
  // Between text fields the stored text is copied with its trailing blanks, then cut to this
  // field's capacity; any other kind goes through its text form.
  if (auto* t = dynamic_cast<const TextField*>(&other)) {
    *this = std::string_view(t->v_);
  } else {
    *this = other.text();
  }
}

// CSTRING: the text, its terminator, then zeros. STRING: the text padded with blanks.
// The image has fixed offsets, so text goes out in Latin-1, one byte a character.
void TextField::write_image(char* out) const {
  // A letter such as ñ takes two bytes in UTF-8 but one in Latin-1, so a text within its character
  // capacity also fits the field's bytes.
  std::string s = rt::to_latin1(v_);
  if (kind() == Kind::String) {
    if (s.size() < static_cast<size_t>(bytes())) s.append(bytes() - s.size(), ' ');
    std::memcpy(out, s.data(), bytes());
    return;
  }
  std::memset(out, 0, bytes());
  // At most bytes() - 1 bytes are copied, so the last one stays zero and ends the text.
  std::memcpy(out, s.data(), std::min<size_t>(s.size(), bytes() - 1));
}

std::string operator+(const std::string& a, const TextField& b) {
  return a + b.text();
}
std::string operator+(const TextField& a, const std::string& b) {
  return a.text() + b;
}
std::string operator+(const char* a, const TextField& b) {
  return a + b.text();
}
std::string operator+(const TextField& a, const char* b) {
  return a.text() + b;
}

StampField::StampField(Record* owner, const char* name) : Field(owner, name, Kind::Stamp, 8) {}

std::string StampField::text() const {
  return fmt::format("{} {}", date.value(), time.value());
}

void StampField::set_text(std::string_view s) {
  auto sp = s.find(' ');
  // Reads the form text() writes, two numbers separated by a blank. Without a blank the whole text
  // is the date and the time becomes 0.
  date = rt::to_number(s.substr(0, sp));
  time = sp == std::string_view::npos ? 0 : rt::to_number(s.substr(sp + 1));
}

void StampField::copy_from(const Field& other) {
  if (auto* st = dynamic_cast<const StampField*>(&other)) {
    date = st->date;
    time = st->time;
  } else {
    // A field of another kind supplies only a date, so the time is reset to 0.
    set_number(other.number());
  }
}

void StampField::write_image(char* out) const {
  date.write_image(out);
  // The date fills the first four of the stamp's eight bytes, so the time starts at offset 4.
  time.write_image(out + 4);
}

// The owner must not be null here, unlike for a field. Only the pointers to the names are kept, so
// the strings must outlive the key, as literals do.
Key::Key(Record* owner, const char* name, bool unique, std::vector<const char*> fields)
    : name_(name), unique_(unique), fields_(std::move(fields)) {
  owner->keys_.push_back(this);
}

Record::Record(const char* table) : table_(table) {}

Field* Record::field(std::string_view name) const {
  auto sep = name.find_first_of(":.");
  if (sep != std::string_view::npos) {
    // The prefix must match the table name, so a name qualified with another table finds nothing
    // even if the field exists here.
    if (!rt::same_name(name.substr(0, sep), table_)) return nullptr;
    name = name.substr(sep + 1);
  }
  for (Field* f : fields_)
    if (rt::same_name(f->name(), name)) return f;
  return nullptr;
}

const Key* Record::key(std::string_view name) const {
  auto sep = name.find_first_of(":.");
  // Unlike in field(), the prefix is dropped without being compared with the table name.
  if (sep != std::string_view::npos) name = name.substr(sep + 1);
  for (Key* k : keys_)
    if (rt::same_name(k->name(), name)) return k;
  return nullptr;
}

std::vector<Field*> Record::identity() const {
  for (Field* f : fields_)
    if (f->autonum()) return {f};
  // Declaration order decides: the first unique key is used, and later ones are not considered.
  for (Key* k : keys_) {
    if (!k->unique()) continue;
    std::vector<Field*> out;
    for (const char* n : k->field_names()) out.push_back(field(n));
    return out;
  }
  return {};
}

void Record::clear() {
  for (Field* f : fields_) f->clear();
}

void Record::assign(const Record& other) {
  // With layouts of different length, the surplus fields of the longer record are ignored or left
  // as they were.
  const size_t n = std::min(fields_.size(), other.fields_.size());
  for (size_t i = 0; i < n; ++i) fields_[i]->copy_from(*other.fields_[i]);
}

int Record::image_size() const {
  int n = 0;
  for (Field* f : fields_) n += f->bytes();
  return n;
}

std::string Record::image() const {
  std::string out(image_size(), '\0');
  char* p = out.data();
  // Each field must write exactly bytes() bytes, or those after it would be misplaced. A LONG, a
  // CSTRING(21) and a DATE take 4 + 21 + 4 = 29 bytes, with the date at offset 25.
  for (Field* f : fields_) {
    f->write_image(p);
    p += f->bytes();
  }
  return out;
}

}  // namespace db
