#!/usr/bin/env bash
# Every test of a ctest run sees the run's block-name prefix, whether or not
# the run was started with GAUGE_SHM_PREFIX set.
if [ -z "${GAUGE_SHM_PREFIX:-}" ]; then
    echo "FAIL: this test runs without a GAUGE_SHM_PREFIX: its blocks take the machine's names"
    exit 1
fi
echo "block names of this run start with $GAUGE_SHM_PREFIX"
