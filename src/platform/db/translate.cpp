/*
 * Rewrites SQL by cutting it into tokens, marking edits on them and joining them again. The rules
 * never add or remove tokens: they set drop, before and after, so indexes stay valid while several
 * rules work on the same list. translate_tokens runs the TOP rule at every SELECT and the others
 * just at the start of a statement. statements_for adds splitting at semicolons and, for SQLite,
 * the reading of procedure calls; as_written is a cheap test that needs no tokens.
 */
#include "platform/db/translate.h"

#include <algorithm>
#include <cctype>

namespace db {
namespace {

enum class Tok { Word, Number, String, Ident, Space, Punct };

// A piece of the source with its pending edits. text is a view, so the SQL passed to tokenize must
// outlive the tokens.
struct Token {
  Tok type;
  std::string_view text;
  std::string before;  // inserted in front of the token
  std::string after;   // appended after it
  bool drop = false;
};

bool word_start(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes from 0x80 up count as letters, which keeps a name with UTF-8 characters in one token.
  return std::isalpha(u) || c == '_' || c == '@' || c == '#' || u >= 0x80;
}
bool word_char(char c) {
  return word_start(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$';
}

// Every byte of the input lands in some token, blanks and comments included as Space, so joining
// unedited tokens gives back the same text. A literal or comment left open runs to the end of the
// input.
std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  out.reserve(s.size() / 4 + 8);
  size_t i = 0;
  auto push = [&](Tok t, size_t b) { out.push_back({t, s.substr(b, i - b), {}, {}, false}); };
  while (i < s.size()) {
    const size_t b = i;
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      push(Tok::Space, b);
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      while (i < s.size() && s[i] != '\n') ++i;
      push(Tok::Space, b);
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const size_t e = s.find("*/", i + 2);
      i = e == std::string_view::npos ? s.size() : e + 2;
      push(Tok::Space, b);
    } else if (c == '\'' || c == '"' || c == '[') {
      const char close = c == '[' ? ']' : c;
      ++i;
      while (i < s.size()) {
        if (s[i] == close) {
          // A doubled quote is part of the literal or name, not its end: 'it''s' is one token.
          if (close != ']' && i + 1 < s.size() && s[i + 1] == close) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      push(c == '\'' ? Tok::String : Tok::Ident, b);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
      push(Tok::Number, b);
    } else if (word_start(c)) {
      while (i < s.size() && word_char(s[i])) ++i;
      push(Tok::Word, b);
    } else {
      ++i;
      push(Tok::Punct, b);
    }
  }
  return out;
}

// Only the token is raised to upper case, so w must be given in capitals.
bool is_word(const Token& t, std::string_view w) {
  if (t.type != Tok::Word || t.text.size() != w.size()) return false;
  for (size_t i = 0; i < w.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(t.text[i])) != w[i]) return false;
  return true;
}
bool is_punct(const Token& t, char c) {
  return t.type == Tok::Punct && t.text.size() == 1 && t.text[0] == c;
}
bool is_name(const Token& t) {
  return t.type == Tok::Word || t.type == Tok::Ident;
}

// Index of the next token that is not blank or a comment, from i on (size() when none).
size_t sig(const std::vector<Token>& t, size_t i) {
  while (i < t.size() && t[i].type == Tok::Space) ++i;
  return i;
}

std::string join(const std::vector<Token>& t) {
  std::string out;
  for (const Token& k : t) {
    out += k.before;
    if (!k.drop) out += k.text;
    out += k.after;
  }
  return out;
}

// SELECT [DISTINCT|ALL] TOP n  /  TOP (n): the TOP goes, LIMIT n closes the query (at the
// parenthesis that ends a subquery, or at the end of the statement).
void rule_top(std::vector<Token>& t, size_t sel) {
  size_t j = sig(t, sel + 1);
  if (j < t.size() && (is_word(t[j], "DISTINCT") || is_word(t[j], "ALL"))) j = sig(t, j + 1);
  if (j >= t.size() || !is_word(t[j], "TOP")) return;
  size_t k = sig(t, j + 1), last;
  std::string_view n;
  if (k < t.size() && t[k].type == Tok::Number) {
    n = t[k].text;
    last = k;
  } else if (k < t.size() && is_punct(t[k], '(')) {
    const size_t m = sig(t, k + 1), c = sig(t, m + 1);
    if (m >= t.size() || t[m].type != Tok::Number || c >= t.size() || !is_punct(t[c], ')')) return;
    n = t[m].text;
    last = c;
  } else {
    return;
  }
  const size_t after = sig(t, last + 1);
  if (after < t.size() && (is_word(t[after], "PERCENT") || is_word(t[after], "WITH")))
    return;  // no equivalent: the engine refuses it as written
  // Looks for the end of this query. Parentheses opened on the way are counted, so a closing one
  // met at depth 0 belongs to the enclosing query and ends the subquery.
  int depth = 0;
  size_t end = after;
  for (; end < t.size(); ++end) {
    if (is_punct(t[end], '(')) ++depth;
    if (is_punct(t[end], ')') && depth-- == 0) break;
    if (is_punct(t[end], ';') && depth == 0) break;
    // A LIMIT at the end would bound the whole compound query, not this branch: left as
    // written, the engine refuses it.
    if (depth == 0 &&
        (is_word(t[end], "UNION") || is_word(t[end], "EXCEPT") || is_word(t[end], "INTERSECT")))
      return;
  }
  // The refusals above all return before this point, so a rejected TOP leaves no half-made edit
  // behind.
  for (size_t i = j; i < after; ++i) t[i].drop = true;
  // Steps back over blanks and comments. Placed after a closing "--" comment, the LIMIT would
  // become part of that comment.
  size_t tail = end;
  while (tail > after && (t[tail - 1].type == Tok::Space || t[tail - 1].drop)) --tail;
  if (tail == 0) return;
  t[tail - 1].after += " LIMIT " + std::string(n);
}

// DELETE T WHERE ... -> DELETE FROM T WHERE ... (DELETE T FROM T JOIN ... is left alone).
void rule_delete(std::vector<Token>& t, size_t del) {
  const size_t j = sig(t, del + 1);
  if (j >= t.size() || !is_name(t[j]) || is_word(t[j], "FROM") || is_word(t[j], "TOP")) return;
  // Walks over a qualified name such as dbo.T to see what follows it. A FROM there means the name
  // is the target of a joined delete, which must keep its form.
  size_t k = sig(t, j + 1);
  while (k + 1 < t.size() && is_punct(t[k], '.')) k = sig(t, sig(t, k + 1) + 1);
  if (k < t.size() && is_word(t[k], "FROM")) return;
  t[j].before = "FROM ";
}

// UPDATE T SET T.COL = ...: the columns assigned lose their qualifier.
void rule_update(std::vector<Token>& t, size_t upd) {
  size_t i = sig(t, upd + 1);
  while (i < t.size() && !is_word(t[i], "SET")) {
    if (is_punct(t[i], ';')) return;
    i = sig(t, i + 1);
  }
  if (i >= t.size()) return;
  int depth = 0;
  // True only at the first token after SET or after a comma outside parentheses. This confines the
  // edit to assigned columns: "SET T.A = T.B, T.C = 1" becomes "SET A = T.B, C = 1", with the
  // right-hand T.B untouched.
  bool item_start = true;
  for (i = sig(t, i + 1); i < t.size(); i = sig(t, i + 1)) {
    const Token& k = t[i];
    if (depth == 0 &&
        (is_word(k, "WHERE") || is_word(k, "FROM") || is_word(k, "RETURNING") || is_punct(k, ';')))
      return;
    if (is_punct(k, '(')) ++depth;
    if (is_punct(k, ')')) --depth;
    if (depth == 0 && is_punct(k, ',')) {
      item_start = true;
      continue;
    }
    if (item_start && depth == 0 && is_name(k)) {
      // name (. name)* =
      size_t last_dot = 0, p = i;
      for (;;) {
        const size_t d = sig(t, p + 1);
        if (d < t.size() && is_punct(t[d], '.')) {
          const size_t nx = sig(t, d + 1);
          if (nx >= t.size() || !is_name(t[nx])) break;
          last_dot = d;
          p = nx;
          continue;
        }
        // Drops everything from the first name to the last dot, but only when "=" follows. A
        // last_dot of 0 means no qualifier was found; a real dot cannot have index 0, because
        // UPDATE and SET come before it.
        if (last_dot && d < t.size() && is_punct(t[d], '='))
          for (size_t q = i; q <= last_dot; ++q) t[q].drop = true;
        break;
      }
    }
    item_start = false;
  }
}

// EXEC name args -> CALL name(args)
void rule_exec(std::vector<Token>& t, size_t ex) {
  // For example, "EXEC dbo.P 1, 2" becomes "CALL dbo.P(1, 2)". The blanks between the name and the
  // first argument are dropped.
  const size_t n = sig(t, ex + 1);
  if (n >= t.size() || !is_name(t[n])) return;
  size_t last = n;
  for (size_t d = sig(t, last + 1); d < t.size() && is_punct(t[d], '.');) {
    const size_t nx = sig(t, d + 1);
    if (nx >= t.size() || !is_name(t[nx])) break;
    last = nx;
    d = sig(t, last + 1);
  }
  size_t end = last + 1;
  while (end < t.size() && !is_punct(t[end], ';')) ++end;
  size_t tail = end;
  while (tail > last + 1 && t[tail - 1].type == Tok::Space) --tail;
  t[ex].drop = true;
  t[ex].before = "CALL";
  const size_t a = sig(t, last + 1);
  for (size_t i = last + 1; i < a; ++i) t[i].drop = true;
  // With no arguments both parentheses hang on the same token, so the opening one must be appended
  // first to give "P()".
  t[last].after += "(";
  t[tail - 1].after += ")";
}

template <class F>
void for_each_statement_start(const std::vector<Token>& t, F f) {
  // Blanks and comments do not use up the start, so a statement is still recognised behind a
  // leading comment.
  bool start = true;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].type == Tok::Space) continue;
    if (start) f(i);
    start = is_punct(t[i], ';');
  }
}

std::string translate_tokens(std::vector<Token>& t, Engine engine) {
  // Covers SELECTs at any depth, since subqueries may have a TOP of their own. The rules below
  // stay at statement starts, so the UPDATE in a "FOR UPDATE" clause is not taken for a statement.
  for (size_t i = 0; i < t.size(); ++i)
    if (is_word(t[i], "SELECT")) rule_top(t, i);
  for_each_statement_start(t, [&](size_t i) {
    if (is_word(t[i], "DELETE")) rule_delete(t, i);
    if (is_word(t[i], "UPDATE")) rule_update(t, i);
    if (engine == Engine::PostgreSQL && (is_word(t[i], "EXEC") || is_word(t[i], "EXECUTE")))
      rule_exec(t, i);
  });
  return join(t);
}

std::optional<ProcedureCall> call_of_tokens(const std::vector<Token>& t);

}  // namespace

bool as_written(std::string_view text) {
  // A word the rules start from, anywhere (even inside a literal or a longer name), or a
  // semicolon sends the text the long way: being wrong here only costs time.
  static constexpr std::string_view words[] = {"TOP", "DELETE", "UPDATE", "EXEC", "CALL"};
  if (text.find(';') != std::string_view::npos) return false;
  // Blank text is no statement, so it too answers false and is left to statements_for, which
  // returns an empty list for it.
  bool blank = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (!std::isspace(static_cast<unsigned char>(c))) blank = false;
    // Compares at every position without looking for word boundaries: a column called STOPPED
    // contains TOP and sends the text the long way.
    for (std::string_view w : words)
      if (c == w[0] && text.size() - i >= w.size()) {
        size_t k = 1;
        while (k < w.size() && std::toupper(static_cast<unsigned char>(text[i + k])) == w[k]) ++k;
        if (k == w.size()) return false;
      }
  }
  return !blank;
}

std::string translate(std::string_view sql, Engine engine) {
  std::vector<Token> t = tokenize(sql);
  return translate_tokens(t, engine);
}

std::vector<Statement> statements_for(std::string_view text, Engine engine) {
  std::vector<Statement> out;
  std::vector<Token> all = tokenize(text);
  // One statement, the usual text: translated where it lies.
  if (std::none_of(all.begin(), all.end(), [](const Token& k) { return is_punct(k, ';'); })) {
    if (std::all_of(all.begin(), all.end(), [](const Token& k) { return k.type == Tok::Space; }))
      return out;
    Statement st;
    if (engine == Engine::SQLite) st.call = call_of_tokens(all);
    st.sql = translate_tokens(all, engine);
    out.push_back(std::move(st));
    return out;
  }
  std::vector<Token> one;
  bool blank = true;
  // Closes the statement gathered so far. One made up of blanks and comments alone is discarded,
  // so "A;;B" yields two statements.
  auto finish = [&] {
    if (!blank) {
      Statement st;
      if (engine == Engine::SQLite) st.call = call_of_tokens(one);
      st.sql = translate_tokens(one, engine);
      out.push_back(std::move(st));
    }
    one.clear();
    blank = true;
  };
  // A semicolon in a literal, quoted name or comment is inside a larger token and cannot split
  // here. The separators themselves are not kept.
  for (const Token& k : all) {
    if (is_punct(k, ';')) {
      finish();
      continue;
    }
    one.push_back(k);
    if (k.type != Tok::Space) blank = false;
  }
  finish();
  return out;
}

std::vector<size_t> markers(std::string_view sql) {
  std::vector<size_t> out;
  for (const Token& k : tokenize(sql))
    if (is_punct(k, '?')) out.push_back(static_cast<size_t>(k.text.data() - sql.data()));
  return out;
}

std::vector<std::string> split_statements(std::string_view sql) {
  std::vector<std::string> out;
  std::string cur;
  bool blank = true;
  for (const Token& k : tokenize(sql)) {
    if (is_punct(k, ';')) {
      if (!blank) out.push_back(cur);
      cur.clear();
      blank = true;
      continue;
    }
    cur += k.text;
    if (k.type != Tok::Space) blank = false;
  }
  if (!blank) out.push_back(cur);
  return out;
}

// Gives nullopt unless the text opens with EXEC, EXECUTE or CALL followed by a name. The result
// holds its own strings, so it outlives the tokens made here.
std::optional<ProcedureCall> procedure_call(std::string_view sql) {
  return call_of_tokens(tokenize(sql));
}

namespace {

// Reads the name with its qualifiers, then gathers arguments up to the closing parenthesis, a
// semicolon or the end. "EXEC P 'it''s', 3" gives the arguments it's and 3.
std::optional<ProcedureCall> call_of_tokens(const std::vector<Token>& t) {
  const size_t kw = sig(t, 0);
  if (kw >= t.size()) return std::nullopt;
  const bool exec = is_word(t[kw], "EXEC") || is_word(t[kw], "EXECUTE");
  if (!exec && !is_word(t[kw], "CALL")) return std::nullopt;
  size_t i = sig(t, kw + 1);
  if (i >= t.size() || !is_name(t[i])) return std::nullopt;
  ProcedureCall call;
  call.name = t[i].text;
  for (i = sig(t, i + 1); i < t.size() && is_punct(t[i], '.'); i = sig(t, i + 1)) {
    const size_t nx = sig(t, i + 1);
    if (nx >= t.size() || !is_name(t[nx])) return std::nullopt;
    call.name += ".";
    call.name += t[nx].text;
    i = nx;
  }
  size_t end = t.size();
  bool parens = false;
  // Only CALL wraps its list in parentheses. After EXEC an opening one belongs to the first
  // argument.
  if (!exec && i < t.size() && is_punct(t[i], '(')) {
    parens = true;
    ++i;
  }
  int depth = 0;
  std::string arg;
  bool any = false, quoted = false;
  auto finish = [&] {
    size_t e = arg.find_last_not_of(" \t\r\n");
    // Unquoted arguments lose trailing blanks; a quoted one keeps those that were inside its
    // quotes.
    if (!quoted) arg = e == std::string::npos ? std::string() : arg.substr(0, e + 1);
    if (any) call.args.push_back(arg);
    arg.clear();
    any = quoted = false;
  };
  for (; i < end; ++i) {
    const Token& k = t[i];
    if (is_punct(k, ';') && depth == 0) break;
    if (is_punct(k, '(')) ++depth;
    if (is_punct(k, ')')) {
      if (depth == 0 && parens) break;
      --depth;
    }
    if (depth == 0 && is_punct(k, ',')) {
      // A comma proves there is an argument even if nothing stood before it: "P(1,,2)" passes an
      // empty second one, while "P()" passes none.
      any = true;
      finish();
      continue;
    }
    if (k.type == Tok::Space && !any) continue;
    if (k.type == Tok::String && !any) {
      std::string v;
      for (size_t p = 1; p + 1 < k.text.size(); ++p) {
        v += k.text[p];
        // Within the token a quote comes as a pair, so one is copied and its twin skipped.
        if (k.text[p] == '\'') ++p;
      }
      arg = v;
      quoted = true;
      any = true;
      continue;
    }
    if (quoted && k.type == Tok::Space) continue;
    arg += k.text;
    any = true;
  }
  finish();
  return call;
}

}  // namespace

}  // namespace db
