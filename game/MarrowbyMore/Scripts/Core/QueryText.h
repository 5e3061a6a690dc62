#pragma once
#include <string>
#include <string_view>

namespace MarrowbyGames::CrossPromo::Core {

// The query-text side of the server's addresses: reading a value out of the query texts the
// server sends (impUrl, clickUrl) and writing the values of our own requests.
class QueryText {
public:
    // The value of the first pair named `name` (any case) in `query`; empty when there is none.
    // A leading "?" is dropped, HTML character references are decoded over the whole text first,
    // then names and values are percent-decoded ("+" is a space). A malformed escape stays as it
    // reads.
    static std::string Value(std::string_view query, std::string_view name);

    // HTML5's named references (&eacute; &hellip; and the rest, HtmlEntities.inc) and numeric ones
    // (&#38; &#x26;) to UTF-8, read as HTML5 reads an attribute value: a name HTML5 allows without
    // its ";" (&amp &not) is decoded too, unless a letter, a digit or "=" follows it (&notit;
    // &copy=2 stay). Anything else stays as it reads.
    static std::string DecodeHtml(std::string_view text);
    static std::string PercentDecode(std::string_view text);

    // UTF-8 bytes; letters, digits and ! ' ( ) * - . _ as they are, a space as "+", every other byte
    // as "%" and two lowercase hex digits.
    static std::string Encode(std::string_view value);
};

}  // namespace MarrowbyGames::CrossPromo::Core
