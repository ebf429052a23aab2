#pragma once
// Record buffers: typed fields that register with their record in declaration order.
// That order is the table's column order (SELECT * fills the buffer column by column) and
// the order of the record image.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/rt/date.h"

namespace db {

enum class Kind { Long, Short, Byte, Real, CString, String, Date, Time, Stamp };

class Record;

// Marks a LONG field whose value the database assigns on insert (row numbers).
struct AutoNumber {};
inline constexpr AutoNumber Auto{};

class Field {
 public:
  // owner may be null for the halves of a stamp, which register as one column.
  Field(Record* owner, const char* name, Kind kind, int bytes);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;
  virtual ~Field() = default;

  const char* name() const { return name_; }
  Kind kind() const { return kind_; }
  int bytes() const { return bytes_; }  // size in the record image
  bool autonum() const { return autonum_; }
  bool is_text() const { return kind_ == Kind::CString || kind_ == Kind::String; }

  virtual void clear() = 0;
  // Text fields: the clipped value. Numbers: plain text ("12", "2.5"). Dates and times:
  // their day or clock number.
  virtual std::string text() const = 0;
  virtual double number() const = 0;  // text fields read with rt::to_number
  virtual void set_text(std::string_view s) = 0;
  virtual void set_number(double v) = 0;
  // Copies the value of a field of the same kind.
  virtual void copy_from(const Field& other) = 0;
  // Writes bytes() bytes of the record image (little-endian numbers; text zero-filled).
  virtual void write_image(char* out) const = 0;

 protected:
  bool autonum_ = false;

 private:
  const char* name_;
  Kind kind_;
  int bytes_;
};

template <class T, Kind K, int Bytes>
class NumberField : public Field {
 public:
  NumberField(Record* owner, const char* name) : Field(owner, name, K, Bytes) {}
  NumberField(Record* owner, const char* name, AutoNumber) : Field(owner, name, K, Bytes) {
    autonum_ = true;
  }

  operator T() const { return v_; }
  T value() const { return v_; }
  template <class V>
  requires std::is_arithmetic_v<V> NumberField& operator=(V v) {
    v_ = static_cast<T>(v);
    return *this;
  }
  NumberField& operator=(const NumberField& o) {
    v_ = o.v_;
    return *this;
  }
  template <class T2, Kind K2, int B2>
  NumberField& operator=(const NumberField<T2, K2, B2>& o) {
    v_ = static_cast<T>(o.value());
    return *this;
  }
  template <class V>
  requires std::is_arithmetic_v<V> NumberField& operator+=(V v) {
    v_ = static_cast<T>(v_ + v);
    return *this;
  }
  template <class V>
  requires std::is_arithmetic_v<V> NumberField& operator-=(V v) {
    v_ = static_cast<T>(v_ - v);
    return *this;
  }
  NumberField& operator++() {
    ++v_;
    return *this;
  }

  void clear() override { v_ = T{}; }
  std::string text() const override;
  double number() const override { return static_cast<double>(v_); }
  void set_text(std::string_view s) override;
  void set_number(double v) override { v_ = static_cast<T>(v); }
  void copy_from(const Field& other) override { v_ = static_cast<T>(other.number()); }
  void write_image(char* out) const override;

 private:
  T v_{};
};

using LongField = NumberField<int32_t, Kind::Long, 4>;
using ShortField = NumberField<int16_t, Kind::Short, 2>;
using ByteField = NumberField<uint8_t, Kind::Byte, 1>;
using RealField = NumberField<double, Kind::Real, 8>;
using DateField = NumberField<int32_t, Kind::Date, 4>;  // day number, 0 = no date
using TimeField = NumberField<int32_t, Kind::Time, 4>;  // clock value, 0 = no time

// Text of a declared size. CSTRING(n) holds up to n-1 characters, STRING(n) n characters.
// Assignment cuts to that size; trailing blanks carry no meaning.
class TextField : public Field {
 public:
  TextField(Record* owner, const char* name, int bytes, Kind kind = Kind::CString);

  size_t capacity() const { return kind() == Kind::String ? bytes() : bytes() - 1; }
  const std::string& str() const { return v_; }  // as stored (cut, not clipped)
  operator std::string() const { return text(); }
  TextField& operator=(std::string_view s);
  TextField& operator=(const std::string& s) { return *this = std::string_view(s); }
  TextField& operator=(const char* s) { return *this = std::string_view(s); }
  TextField& operator=(const TextField& o) { return *this = std::string_view(o.v_); }
  bool operator==(std::string_view s) const;
  bool operator==(const TextField& o) const { return *this == std::string_view(o.v_); }
  bool empty() const;  // blank or empty

  void clear() override { v_.clear(); }
  std::string text() const override;
  double number() const override;
  void set_text(std::string_view s) override { *this = s; }
  void set_number(double v) override;
  void copy_from(const Field& other) override;
  void write_image(char* out) const override;

 private:
  std::string v_;
};

std::string operator+(const std::string& a, const TextField& b);
std::string operator+(const TextField& a, const std::string& b);
std::string operator+(const char* a, const TextField& b);
std::string operator+(const TextField& a, const char* b);

// A date and a time over one timestamp column (FCH_MDF = FCH_MDF_DATE + FCH_MDF_TIME).
class StampField : public Field {
 public:
  StampField(Record* owner, const char* name);
  DateField date{nullptr, "DATE"};
  TimeField time{nullptr, "TIME"};

  void clear() override {
    date = 0;
    time = 0;
  }
  std::string text() const override;  // "date time" numbers, "0 0" when empty
  double number() const override { return date.value(); }
  void set_text(std::string_view s) override;
  void set_number(double v) override {
    date = v;
    time = 0;
  }
  void copy_from(const Field& other) override;
  void write_image(char* out) const override;
};

// A key of a table: its fields in order. Primary keys decide the row identity for put/del.
class Key {
 public:
  Key(Record* owner, const char* name, bool unique, std::vector<const char*> fields);
  const char* name() const { return name_; }
  bool unique() const { return unique_; }
  const std::vector<const char*>& field_names() const { return fields_; }

 private:
  const char* name_;
  bool unique_;
  std::vector<const char*> fields_;
};

class Record {
 public:
  explicit Record(const char* table);
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  virtual ~Record() = default;

  const char* table() const { return table_; }
  const std::vector<Field*>& fields() const { return fields_; }
  const std::vector<Key*>& keys() const { return keys_; }
  // By name, without regard to case; also "PREFIX:NAME" and "PREFIX.NAME". Null when absent.
  Field* field(std::string_view name) const;
  const Key* key(std::string_view name) const;
  // The row identity: the autonumber field, else the first unique key's fields.
  std::vector<Field*> identity() const;

  void clear();
  // Field by field from a record of the same layout.
  void assign(const Record& other);
  // The record image: every field's bytes in order (image_size() bytes).
  std::string image() const;
  int image_size() const;

 private:
  friend class Field;
  friend class Key;
  const char* table_;
  std::vector<Field*> fields_;
  std::vector<Key*> keys_;
};

}  // namespace db

// Declaring a record buffer:
//   KLLD_RECORD_BEGIN(ORD)
//     KLLD_AUTONUM(NUMBER)
//     KLLD_CSTRING(CUSTOMER, 21)
//     KLLD_DATE(ORDERED)
//     KLLD_STAMP(FCH_MDF)          // FCH_MDF_DATE and FCH_MDF_TIME
//     KLLD_KEY(ORDKEY0, true, "NUMBER")
//   KLLD_RECORD_END(ORD)
// gives struct ORDRecord. The SQL table name is the prefix.
#define KLLD_RECORD_BEGIN(T)                                   \
  struct T##Record : ::db::Record {                            \
    T##Record() : ::db::Record(#T) {}                          \
    T##Record(const T##Record& o) : T##Record() { assign(o); } \
    T##Record& operator=(const T##Record& o) {                 \
      assign(o);                                               \
      return *this;                                            \
    }
#define KLLD_LONG(F) ::db::LongField F{this, #F};
#define KLLD_AUTONUM(F) ::db::LongField F{this, #F, ::db::Auto};
#define KLLD_SHORT(F) ::db::ShortField F{this, #F};
#define KLLD_BYTE(F) ::db::ByteField F{this, #F};
#define KLLD_REAL(F) ::db::RealField F{this, #F};
#define KLLD_DATE(F) ::db::DateField F{this, #F};
#define KLLD_TIME(F) ::db::TimeField F{this, #F};
#define KLLD_CSTRING(F, N) ::db::TextField F{this, #F, N};
#define KLLD_STRING(F, N) ::db::TextField F{this, #F, N, ::db::Kind::String};
#define KLLD_STAMP(F)                 \
  ::db::StampField F{this, #F};       \
  ::db::DateField& F##_DATE = F.date; \
  ::db::TimeField& F##_TIME = F.time;
#define KLLD_KEY(K, UNIQUE, ...) ::db::Key K{this, #K, UNIQUE, {__VA_ARGS__}};
#define KLLD_RECORD_END(T) \
  }                        \
  ;
