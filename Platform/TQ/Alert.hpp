#pragma once
// The dialog library's alert: a modal message with up to six texts. Headless, it is recorded for the
// driver (TQ::Driver::Alerts) and answers at once with the first button (1).

#include "BV/UniString.hpp"

short TQAlert(short type, const BV::UniString& text1, const BV::UniString& text2 = BV::UniString(),
              const BV::UniString& text3 = BV::UniString(), const BV::UniString& text4 = BV::UniString(),
              const BV::UniString& text5 = BV::UniString(), const BV::UniString& text6 = BV::UniString());
