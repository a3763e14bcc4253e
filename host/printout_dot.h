// The dot a pin strikes on paper: round, of the pin's size, its edge soft
// where the ink thins out, drawn as coverage masks at the paper's
// resolution.
#pragma once

#include <cstddef>
#include <vector>

#include "host/printout_ink.h"

namespace host {

class DotStamps {
 public:
  // A dot's centre stands anywhere between the paper's dots: the masks
  // are made for each eighth of a paper dot across and down.
  static constexpr int kPhases = 8;

  // A dot `diameterMm` across where its ink is half a layer, on paper of
  // `dpi` dots per inch.
  DotStamps(int dpi, double diameterMm);

  // The mask of a dot whose centre lies phaseX / 8 across and phaseY / 8
  // down from the top left corner of paper dot (reach, reach) of the mask.
  const Coverage& at(int phaseX, int phaseY) const {
    return masks_[std::size_t(phaseY) * kPhases + std::size_t(phaseX)];
  }
  // Paper dots from the centre's dot to the mask's edge.
  int reach() const { return reach_; }

 private:
  int reach_;
  std::vector<Coverage> masks_;
};

}  // namespace host
