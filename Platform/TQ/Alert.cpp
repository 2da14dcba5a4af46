/*
 * Records every alert in a process-wide list, then passes it to the optional hook, and always
 * answers 1 without showing anything.
 */
#include "TQ/Alert.hpp"

#include "TQ/Driver.hpp"

namespace TQ {

namespace {

// Function-local statics are built on first use, so an alert raised during static initialisation
// still finds its list.
std::vector<AlertRecord>& Recorded()
{
    static std::vector<AlertRecord> alerts;
    return alerts;
}

std::function<void(const AlertRecord&)>& Hook()
{
    static std::function<void(const AlertRecord&)> hook;
    return hook;
}

}  // namespace

const std::vector<AlertRecord>& Driver::Alerts() { return Recorded(); }
void Driver::ClearAlerts() { Recorded().clear(); }
void Driver::SetAlertHook(std::function<void(const AlertRecord&)> hook) { Hook() = std::move(hook); }

}  // namespace TQ

short TQAlert(short type, const BV::UniString& text1, const BV::UniString& text2, const BV::UniString& text3,
              const BV::UniString& text4, const BV::UniString& text5, const BV::UniString& text6)
{
    TQ::AlertRecord alert;
    alert.type = type;
    alert.texts = {text1.ToCStr(), text2.ToCStr(), text3.ToCStr(), text4.ToCStr(), text5.ToCStr(), text6.ToCStr()};
    TQ::Recorded().push_back(alert);
    // The hook runs after the alert is recorded, so Alerts() already includes it while the hook
    // runs.
    if (TQ::Hook()) TQ::Hook()(alert);
    return 1;
}
