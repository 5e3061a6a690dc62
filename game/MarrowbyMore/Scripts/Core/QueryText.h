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

    // &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric references (&#38; &#x26;) to UTF-8; anything
    // else stays as it reads.
    static std::string DecodeHtml(std::string_view text);
    static std::string PercentDecode(std::string_view text);

    // UTF-8 bytes; letters, digits and ! ' ( ) * - . _ as they are, a space as "+", every other byte
    // as "%" and two lowercase hex digits.
    static std::string Encode(std::string_view value);
};

}  // namespace MarrowbyGames::CrossPromo::Core
