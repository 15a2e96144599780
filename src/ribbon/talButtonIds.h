// The ids of the controls of one ribbon, taken in order from the program-wide
// talNextButtonId (first 20001), and given back when that ribbon is torn
// down, so a window that rebuilds its ribbon again and again stays within the
// ids the toolkit accepts.
#pragma once

// The toolkit takes no window id past this one.
constexpr long talLastButtonId = 32767;

class talButtonIds {
public:
    // The next id; 0 when none is left up to talLastButtonId.
    int take();
    // The ribbon that had these ids is gone. When no other ribbon took ids
    // since, the counter goes back to before the first one, so the next
    // ribbon is numbered as this one was.
    void release();

private:
    long m_first = 0;   // 0: none taken
    long m_last = 0;
};
