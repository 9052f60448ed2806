/*
 * Turns the text of a form description into a tree of DfmObject values. A lexer cuts the text into
 * tokens on demand and holds one token ahead; a recursive descent parser decides from that token
 * which rule applies and consumes it with Take. Errors from both go through Lexer::Fail, which
 * throws with the source name and a line, so parsing stops at the first error and no partial tree
 * is returned.
 */
#include <cctype>
#include <charconv>

#include "vcl/description/form_description.h"

namespace vcl {

EFormDescriptionError DescriptionError(std::string_view sourceName, int line,
                                       const std::string& reason) {
  return EFormDescriptionError(std::string(sourceName) + ", line " + std::to_string(line) + ": " +
                               reason);
}

namespace {

// The cast matters in these two tests: the <cctype> functions are undefined for negative values,
// which a plain char above 127 can have.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Appends one code point as one to four bytes. Code 233 (0xE9) takes the two-byte branch: 0xC0 | 3
// and 0x80 | 0x29 give C3 A9. The four-byte branch relies on the caller to reject codes above
// 0x10FFFF.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// One lexical unit. For an Integer, `text` keeps the spelling from the source, such as $1F, so
// that error messages can quote it; `integer` has a meaning for that kind only.
struct Token {
  enum class Kind { Identifier, Integer, String, Symbol, EndOfText };
  Kind kind = Kind::EndOfText;
  std::string text;  // identifier, string contents, or the symbol
  std::int64_t integer = 0;
  int line = 1;
};

// Splits the text into tokens on demand, one token of lookahead.
class Lexer {
 public:
  // Reads the first token at once so that Peek works from the start; a bad first token therefore
  // throws from the constructor.
  Lexer(std::string_view text, std::string_view sourceName) : text_(text), source_(sourceName) {
    Advance();
  }

  const Token& Peek() const { return current_; }
  // Hands out the current token and reads the one after it. A malformed token is thus reported
  // when the token before it is taken.
  Token Take() {
    Token taken = std::move(current_);
    Advance();
    return taken;
  }
  [[noreturn]] void Fail(int line, const std::string& reason) const {
    throw DescriptionError(source_, line, reason);
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
      // Lines are counted here alone. That is enough because no token can contain a line break: a
      // string that meets one fails.
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
  }

  void Advance() {
    SkipSpace();
    // A fresh token has the kind EndOfText, so returning early at the end of the text leaves the
    // right answer, and repeated calls there give it again.
    current_ = Token{};
    current_.line = line_;
    if (pos_ >= text_.size()) return;
    const char c = text_[pos_];
    if (IsIdentStart(c)) {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
      current_.kind = Token::Kind::Identifier;
      current_.text = std::string(text_.substr(start, pos_ - start));
    } else if (c == '\'' || c == '#') {
      ReadString();
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '$') {
      ReadInteger();
    } else if (std::string_view("=:[]<>,+.").find(c) != std::string_view::npos) {
      current_.kind = Token::Kind::Symbol;
      current_.text = std::string(1, c);
      ++pos_;
    } else {
      Fail(line_, std::string("unexpected character '") + c + "'");
    }
  }

  // Quoted parts ('it''s') and character codes (#13) that follow each other
  // without a space form one string.
  void ReadString() {
    // The outer loop joins adjacent parts: 'a'#13'b' becomes the letter a, a carriage return and
    // the letter b.
    current_.kind = Token::Kind::String;
    while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
      if (text_[pos_] == '\'') {
        ++pos_;
        for (;;) {
          if (pos_ >= text_.size() || text_[pos_] == '\n') Fail(line_, "unterminated string");
          if (text_[pos_] == '\'') {
            // Two quotes in a row stand for one quote inside the string; a single one closes this
            // part.
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
              current_.text += '\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          current_.text += text_[pos_++];
        }
      } else {
        ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        std::uint32_t code = 0;
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, code);
        // Rejects a # without digits, a number too large for 32 bits, and a code beyond the
        // Unicode range.
        if (start == pos_ || error != std::errc() || code > 0x10FFFF) {
          Fail(line_, "bad character code in a string");
        }
        AppendUtf8(current_.text, code);
      }
    }
  }

  // Reads an optional minus, an optional $ for base 16, then the digits: -$10 gives -16.
  void ReadInteger() {
    current_.kind = Token::Kind::Integer;
    const std::size_t first = pos_;
    const bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    int base = 10;
    if (pos_ < text_.size() && text_[pos_] == '$') {
      base = 16;
      ++pos_;
    }
    // Hex digits are collected for decimal numbers too. In 12ab the conversion stops at the a,
    // short of the collected end, and the check below reports a bad number instead of splitting
    // the text into 12 and ab.
    const std::size_t start = pos_;
    while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    std::int64_t value = 0;
    const auto [end, error] =
        std::from_chars(text_.data() + start, text_.data() + pos_, value, base);
    if (start == pos_ || error != std::errc() || end != text_.data() + pos_) {
      Fail(line_, "bad number");
    }
    // Without this check 1.5 would give the number 1 and leave .5 to cause a less helpful error
    // later.
    if (pos_ < text_.size() && (text_[pos_] == '.' || IsIdentChar(text_[pos_]))) {
      Fail(line_, "only whole numbers are supported");
    }
    current_.integer = negative ? -value : value;
    current_.text = std::string(text_.substr(first, pos_ - first));
  }

  // Both views point into the caller's memory, which must outlive the lexer; tokens hold their own
  // copies.
  std::string_view text_;
  std::string_view source_;
  std::size_t pos_ = 0;
  int line_ = 1;
  Token current_;
};

// Has one method per grammar rule. Each starts with the rule's first token as the lookahead and
// leaves the token after the rule there.
class Parser {
 public:
  Parser(std::string_view text, std::string_view sourceName) : lexer_(text, sourceName) {}

  DfmObject ParseRoot() {
    DfmObject root = ParseObject();
    // One description holds one root object; anything but white space after its `end` is an error.
    if (lexer_.Peek().kind != Token::Kind::EndOfText) {
      lexer_.Fail(lexer_.Peek().line, "text after the end of the form");
    }
    return root;
  }

 private:
  bool AtWord(std::string_view word) const {
    return lexer_.Peek().kind == Token::Kind::Identifier && SameText(lexer_.Peek().text, word);
  }
  // Symbol tokens hold exactly one character, so text[0] exists once the kind matches.
  bool AtSymbol(char symbol) const {
    return lexer_.Peek().kind == Token::Kind::Symbol && lexer_.Peek().text[0] == symbol;
  }
  // Looks at the unexpected token without taking it, so the message carries that token's own text
  // and line.
  [[noreturn]] void Expected(std::string_view what) const {
    const Token& token = lexer_.Peek();
    const std::string found =
        token.kind == Token::Kind::EndOfText ? "the end of the text" : "'" + token.text + "'";
    lexer_.Fail(token.line, "expected " + std::string(what) + ", found " + found);
  }
  void ExpectSymbol(char symbol) {
    if (!AtSymbol(symbol)) Expected(std::string("'") + symbol + "'");
    lexer_.Take();
  }
  std::string ExpectIdentifier(std::string_view what) {
    if (lexer_.Peek().kind != Token::Kind::Identifier) Expected(what);
    return lexer_.Take().text;
  }

  // Reads up to the matching `end`, calling itself for nested objects. The words `end` and
  // `object` are tested before the general identifier case, so neither can begin a property.
  // Properties and children may be mixed; each list keeps its source order.
  DfmObject ParseObject() {
    if (!AtWord("object")) Expected("'object'");
    DfmObject object;
    object.line = lexer_.Take().line;
    object.name = ExpectIdentifier("a component name");
    ExpectSymbol(':');
    object.kind = ExpectIdentifier("a component kind");
    for (;;) {
      if (AtWord("end")) {
        lexer_.Take();
        return object;
      }
      if (AtWord("object")) {
        object.children.push_back(ParseObject());
      } else if (lexer_.Peek().kind == Token::Kind::Identifier) {
        object.properties.push_back(ParseProperty());
      } else {
        Expected("a property, an object or 'end'");
      }
    }
  }

  DfmProperty ParseProperty() {
    DfmProperty property;
    property.line = lexer_.Peek().line;
    property.name = ExpectIdentifier("a property name");
    // A dotted name is stored as one string, Font.Height for example, and is not split here.
    while (AtSymbol('.')) {
      lexer_.Take();
      property.name += '.' + ExpectIdentifier("a property name after '.'");
    }
    ExpectSymbol('=');
    property.value = ParseValue();
    return property;
  }

  DfmValue ParseValue() {
    // This refers to the lexer's lookahead, so after a Take it shows the next token, not the one
    // the switch was made on.
    const Token& token = lexer_.Peek();
    switch (token.kind) {
      case Token::Kind::Integer: return lexer_.Take().integer;
      case Token::Kind::String: {
        std::string text = lexer_.Take().text;
        // Strings joined by + form one value, even across lines: 'ab' + 'cd' gives abcd.
        while (AtSymbol('+')) {
          lexer_.Take();
          if (lexer_.Peek().kind != Token::Kind::String) Expected("a string after '+'");
          text += lexer_.Take().text;
        }
        return text;
      }
      case Token::Kind::Identifier:
        // A property with its value left out is reported here, rather than taking the closing
        // `end` or the next `object` as an identifier.
        if (AtWord("end") || AtWord("object")) break;
        return DfmIdentifier{lexer_.Take().text};
      case Token::Kind::Symbol:
        if (AtSymbol('[')) return ParseSet();
        if (AtSymbol('<')) return ParseItems();
        break;
      case Token::Kind::EndOfText: break;
    }
    Expected("a value");
  }

  DfmSet ParseSet() {
    ExpectSymbol('[');
    DfmSet set;
    // An empty set [] is allowed, but a comma must be followed by another member, so [a,] fails.
    if (!AtSymbol(']')) {
      set.members.push_back(ExpectIdentifier("a set member"));
      while (AtSymbol(',')) {
        lexer_.Take();
        set.members.push_back(ExpectIdentifier("a set member"));
      }
    }
    ExpectSymbol(']');
    return set;
  }

  DfmItems ParseItems() {
    ExpectSymbol('<');
    DfmItems items;
    // Zero items are allowed, so <> gives an empty collection. Each item runs to its own `end`,
    // and its properties may hold collections in turn.
    while (AtWord("item")) {
      lexer_.Take();
      DfmItem item;
      while (!AtWord("end")) {
        if (lexer_.Peek().kind != Token::Kind::Identifier) Expected("a property or 'end'");
        item.properties.push_back(ParseProperty());
      }
      lexer_.Take();
      items.items.push_back(std::move(item));
    }
    ExpectSymbol('>');
    return items;
  }

  Lexer lexer_;
};

}  // namespace

DfmObject ParseFormDescription(std::string_view text, std::string_view sourceName) {
  // The parser lives only for this statement, but the returned tree owns its strings and does not
  // depend on `text` afterwards.
  return Parser(text, sourceName).ParseRoot();
}

}  // namespace vcl
