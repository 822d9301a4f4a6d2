#pragma once
// What one seat at an online table knows, built only from the lines the server sent that seat
// (scrow-server's protocol): every hand slot by slot with the card's ID where the seat was
// shown it (0 where it was not), the face-up pile, whose turn it is, the scores. A client's
// table is drawn from this, so it never holds a card the seat was not shown.
#include <string>
#include <vector>

class SeatView {
public:
    explicit SeatView(int seat) : seat_(seat) {}

    // Takes one line; "" when understood, else one line saying why not (the view is unchanged).
    std::string Take(const std::string& line);

    int seat() const { return seat_; }
    int round() const { return round_; }
    const std::vector<std::vector<int>>& hands() const { return hands_; }
    const std::vector<int>& pile() const { return pile_; } // face up, oldest first
    int held() const { return held_; }                     // the card the mover holds (0: unknown or none)
    int mover() const { return mover_; }
    // The question the table asks this seat ("first" or "drawn"), "" when none stands.
    const std::string& asked() const { return asked_; }
    int thinking() const { return thinking_; }             // the other seat whose move it is (-1)
    const std::vector<std::vector<int>>& scores() const { return scores_; }
    const std::vector<int>& totals() const { return totals_; }
    // At each reveal: the slots where what the seat knew was not the card turned up (a fault of
    // the stream of lines; 0 when every known card was right).
    int wrongAtReveal() const { return wrong_; }

private:
    bool SlotOk(int seat, int slot) const;
    int seat_;
    int round_ = 0;
    std::vector<std::vector<int>> hands_;
    std::vector<int> pile_;
    int held_ = 0;
    int mover_ = -1;
    std::string asked_;
    int thinking_ = -1;
    std::vector<std::vector<int>> scores_;
    std::vector<int> totals_;
    int wrong_ = 0;
};
