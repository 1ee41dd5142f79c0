#pragma once
// The program's version and build texts, shared by the application object
// (which answers them as messages) and the command line (--version).

constexpr char16_t kKorvaneVersion[] = u"8.0 beta build 0381";
constexpr char kKorvaneVersionUtf8[] = "8.0 beta build 0381";
constexpr char kKorvaneBuildDate[] = "May 11 2017";
