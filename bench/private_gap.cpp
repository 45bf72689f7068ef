// bench_private_gap ROUNDS TOTAL SEQ TM1 TM2 STD OMP: the private-state twin on tm1 and tm2
// against its two peers on the same private state, plain std::thread (STD) and one OpenMP
// parallel for (OMP), and `apart`, T separate processes of the sequential program SEQ of P
// iterations each, started together and timed until the last has ended: they share
// nothing, not even an address space, so their rate is what this machine itself allows at
// T busy cores. At T = 2, 4, 8 and the machine's cores, TOTAL iterations in all (P = TOTAL /
// T), with SEQ on TOTAL for the speedup. Each of ROUNDS rounds runs SEQ, then each T with
// the five in an order shuffled afresh. Prints every run's rate; per T the medians with
// their ranges; each runtime's median over the faster peer's and speedup / T beside the
// targets; the same peer ratios paired round by round; last, the cores each kept busy (CPU
// time over wall time) and its work per iteration (CPU time over the sequential program's).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "figure_text.h"
#include "round_order.h"
#include "series_stats.h"
#include "timed_rounds.h"

namespace {

const char* const tool = "bench_private_gap";
const char* const names[] = {"tm1", "tm2", "std", "omp", "apart"};
constexpr size_t program_count = 5;
constexpr size_t apart = 4;

double ms_of(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

// T processes of `seq 1 P` at once, timed until the last has ended; the CPU time is theirs together.
bool run_apart(const std::string& seq, int threads, int per, int out_fd, TimedRun* run, std::string* error) {
  const std::string count = std::to_string(per);
  std::vector<pid_t> pids;
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < threads; ++k) {
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(out_fd, STDOUT_FILENO);
      execl(seq.c_str(), seq.c_str(), "1", count.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid < 0) {
      *error = "cannot start " + seq + " 1 " + count;
      break;
    }
    pids.push_back(pid);
  }
  bool ok = static_cast<int>(pids.size()) == threads;
  run->cpu_ms = 0;
  for (pid_t pid : pids) {
    int status = 0;
    rusage usage = {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      if (ok) *error = seq + " 1 " + count + " (apart) failed";
      ok = false;
    }
    run->cpu_ms += ms_of(usage.ru_utime) + ms_of(usage.ru_stime);
  }
  run->wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return ok;
}

std::string millions(const std::vector<double>& rates) {
  const Spread s = stats_spread(rates);
  char text[64];
  std::snprintf(text, sizeof text, "%.1f M (%.1f-%.1f)", s.median / 1e6, s.min / 1e6, s.max / 1e6);
  return text;
}

std::string paired(const std::vector<double>& a, const std::vector<double>& b) {
  const Spread s = stats_spread(paired_ratios(a, b));
  char text[64];
  std::snprintf(text, sizeof text, "%.3f (%.3f-%.3f)", s.median, s.min, s.max);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 0, total = 0;
  if (argc != 8 || !positive_arg(tool, "ROUNDS", argv[1], &rounds) || !positive_arg(tool, "TOTAL", argv[2], &total)) {
    std::fputs("usage: bench_private_gap ROUNDS TOTAL SEQ TM1 TM2 STD OMP\n", stderr);
    return 2;
  }
  const std::string seq = argv[3];
  const int cores = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  std::vector<int> thread_counts = {2, 4, 8};
  if (std::find(thread_counts.begin(), thread_counts.end(), cores) == thread_counts.end())
    thread_counts.push_back(cores);
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) {
    std::fprintf(stderr, "%s: cannot open /dev/null\n", tool);
    return 1;
  }
  // rates[t][p][r], cpus likewise, and the sequential program's.
  const size_t nt = thread_counts.size();
  std::vector<std::vector<std::vector<double>>> rates(nt, std::vector<std::vector<double>>(program_count)),
      cpus = rates;
  std::vector<double> seq_rates, seq_cpus;
  RoundOrder order = round_order_start(program_count);
  std::string error;
  std::printf("Private state: rates in Dhrystones per second, total N = %d, %d rounds, %d cores\n", total, rounds,
              cores);
  std::printf("%-6s %-3s %12s %12s %12s %12s %12s\n", "round", "T", "tm1", "tm2", "std", "omp", "apart");
  for (int r = 1; r <= rounds; ++r) {
    TimedRun run;
    if (!timed_run_one(seq, {"seq", {seq, "1", std::to_string(total)}}, null_fd, &run, &error)) {
      std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
      return 1;
    }
    seq_rates.push_back(total / (run.wall_ms / 1e3));
    seq_cpus.push_back(run.cpu_ms);
    std::printf("%-6d %-3s %12.0f\n", r, "seq", seq_rates.back());
    for (size_t t = 0; t < nt; ++t) {
      const int per = total / thread_counts[t];
      const double n = static_cast<double>(per) * thread_counts[t];
      for (size_t p : round_order_next(&order)) {
        bool ok;
        if (p == apart) {
          ok = run_apart(seq, thread_counts[t], per, null_fd, &run, &error);
        } else {
          const TimedProgram program = {names[p], {argv[4 + p], std::to_string(thread_counts[t]), std::to_string(per)}};
          ok = timed_run_one(program.argv[0], program, null_fd, &run, &error);
        }
        if (!ok) {
          std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
          return 1;
        }
        rates[t][p].push_back(n / (run.wall_ms / 1e3));
        cpus[t][p].push_back(run.cpu_ms);
      }
      std::printf("%-6d %-3d", r, thread_counts[t]);
      for (size_t p = 0; p < program_count; ++p) std::printf(" %12.0f", rates[t][p].back());
      std::printf("\n");
    }
  }
  close(null_fd);

  const double seq_median = stats_median(seq_rates);
  auto per_thread = [&](double rate, int t) { return fixed_text(rate / seq_median / t, 3); };
  std::printf("\nMedians over %d rounds (minimum-maximum), Dhrystones per second; sequential: %s\n", rounds,
              millions(seq_rates).c_str());
  std::printf("%-3s %-22s %-22s %-22s %-22s %-22s\n", "T", "tm1", "tm2", "std", "omp", "apart");
  for (size_t t = 0; t < nt; ++t) {
    std::printf("%-3d", thread_counts[t]);
    for (size_t p = 0; p < program_count; ++p) std::printf(" %-22s", millions(rates[t][p]).c_str());
    std::printf("\n");
  }
  std::printf("\nRatios: each runtime's median over the faster peer's (target: at least 0.97), and\n");
  std::printf("speedup/T = median / sequential median / T (target: 0.90 at T = 8, 0.85 at T = %d);\n", cores);
  std::printf(
      "apart s/T is the machine's own ceiling for it, and tm1/apart, tm2/apart what each runtime reaches of "
      "that\n");
  std::printf("%-3s %-4s %8s %8s %8s %8s %8s %8s %8s %9s %9s %7s\n", "T", "peer", "tm1/peer", "tm2/peer", "tm1 s/T",
              "tm2 s/T", "std s/T", "omp s/T", "apart s/T", "tm1/apart", "tm2/apart", "target");
  std::vector<size_t> peers(nt);
  for (size_t t = 0; t < nt; ++t) {
    double med[program_count];
    for (size_t p = 0; p < program_count; ++p) med[p] = stats_median(rates[t][p]);
    peers[t] = med[3] > med[2] ? 3 : 2;
    const int threads = thread_counts[t];
    const char* target = threads == cores ? "0.85" : threads == 8 ? "0.90" : "-";
    std::printf("%-3d %-4s %8s %8s %8s %8s %8s %8s %8s %9s %9s %7s\n", threads, names[peers[t]],
                ratio_text(med[0], med[peers[t]]).c_str(), ratio_text(med[1], med[peers[t]]).c_str(),
                per_thread(med[0], threads).c_str(), per_thread(med[1], threads).c_str(),
                per_thread(med[2], threads).c_str(), per_thread(med[3], threads).c_str(),
                per_thread(med[4], threads).c_str(), ratio_text(med[0], med[4]).c_str(),
                ratio_text(med[1], med[4]).c_str(), target);
  }
  std::printf("\nPaired: the median of each round's ratio to the same round's peer (minimum-maximum); the\n");
  std::printf("programs of one round run within seconds of each other, so the host's slower and faster spells\n");
  std::printf("between rounds drop out (target as above: at least 0.97)\n");
  std::printf("%-3s %-4s %-22s %-22s\n", "T", "peer", "tm1/peer", "tm2/peer");
  for (size_t t = 0; t < nt; ++t) {
    std::printf("%-3d %-4s %-22s %-22s\n", thread_counts[t], names[peers[t]],
                paired(rates[t][0], rates[t][peers[t]]).c_str(), paired(rates[t][1], rates[t][peers[t]]).c_str());
  }
  const double seq_cpu = stats_median(seq_cpus);
  std::printf("\nWhere the time goes (medians): cores kept busy = CPU time / wall time; work = CPU time / the\n");
  std::printf("sequential program's (%.4f s for N = %d); speedup = busy / work\n", seq_cpu / 1e3, total);
  std::printf("%-3s %9s %9s %9s %9s %9s %9s %9s %9s %10s %10s\n", "T", "tm1 busy", "tm1 work", "tm2 busy", "tm2 work",
              "std busy", "std work", "omp busy", "omp work", "apart busy", "apart work");
  for (size_t t = 0; t < nt; ++t) {
    std::printf("%-3d", thread_counts[t]);
    for (size_t p = 0; p < program_count; ++p) {
      std::vector<double> busy;
      for (size_t r = 0; r < rates[t][p].size(); ++r) {
        const int per = total / thread_counts[t];
        const double wall_s = static_cast<double>(per) * thread_counts[t] / rates[t][p][r];
        busy.push_back(cpus[t][p][r] / 1e3 / wall_s);
      }
      const int width = p == apart ? 10 : 9;
      std::printf(" %*s %*s", width, fixed_text(stats_median(busy), 3).c_str(), width,
                  ratio_text(stats_median(cpus[t][p]), seq_cpu).c_str());
    }
    std::printf("\n");
  }
  return output_flushed(tool) ? 0 : 1;
}
