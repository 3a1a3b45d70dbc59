#pragma once

// '*' matches any run of bytes and '?' one byte; case matters. An empty pattern matches every text but a null one.
bool MatchWildcard(const char* text, const char* pattern);

// Whether any of the patterns, which are separated by ';', matches. An empty list matches everything.
bool MatchWildcardList(const char* text, const char* patterns);
