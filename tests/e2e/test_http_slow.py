"""The 10-second limits of lib_http, which take real time to show: one limit
until the answer's head is in, and a separate one for reading the body.
Kept apart from test_http_client.py so CTest can run them side by side."""

import unittest
from concurrent.futures import ThreadPoolExecutor

from probe import ProbeTest
from test_server import Reply


class TimeLimits(ProbeTest):
    def test_limits(self):
        self.app.route("/late-head", Reply(delay=11, body="too late"))
        self.app.route("/stalled-body", Reply(stall=11, body="first half|second half"))
        # Each stage stays inside its own limit although together they exceed it.
        self.app.route("/slow-both", Reply(delay=6, stall=6, body="slow but fine"))
        paths = ["/late-head", "/stalled-body", "/slow-both"]
        # The three waits run side by side; each probe is its own process.
        with ThreadPoolExecutor(len(paths)) as pool:
            runs = dict(zip(paths, pool.map(lambda p: self.probe(self.server.url(p)), paths)))

        with self.subTest("head after 11 s"):
            run = runs["/late-head"]
            self.assertEqual(run.status, 1)
            self.assertEqual(run.values("status"), [])
            self.assertEqual(run.error_chain(), [
                f"error sending request for url ({self.server.url('/late-head')})",
                "operation timed out"])
            self.assertGreater(run.seconds, 9.5)
            self.assertLess(run.seconds, 11)

        with self.subTest("body stalls for 11 s"):
            run = runs["/stalled-body"]
            self.assertEqual(run.status, 1)
            self.assertEqual(run.values("status"), ["200"])
            self.assertEqual(run.values("check"), ["ok"])
            self.assertEqual(run.error_chain(), [
                f"request or response body error for url ({self.server.url('/stalled-body')})",
                "operation timed out"])
            self.assertLess(run.seconds, 11)

        with self.subTest("6 s to the head, then 6 s of body"):
            run = runs["/slow-both"]
            self.assertEqual(run.status, 0, run.stdout)
            self.assertEqual(run.values("body"), ["slow but fine"])
            self.assertGreater(run.seconds, 11)


if __name__ == "__main__":
    unittest.main()
