#pragma once
// An observable value: every write notifies the listeners with the stored value, also a write of
// the value already held, so listeners must tolerate repeated notifications.
//
//   ModelGamePlay::PlayerHealth.OnValueChanged += {this, &HealthBar::OnHealth};
#include "game/core/Callback.h"

namespace game {

template <class T>
class BindableProperty {
public:
    Multicast<T> OnValueChanged;

    const T& Value() const { return mValue; }
    void SetValue(const T& value) {
        if (!(value == mValue)) mValue = value;
        OnValueChanged(mValue);
    }

private:
    T mValue{};
};

}  // namespace game
