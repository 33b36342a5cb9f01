#!/usr/bin/env bash
# The lab through a real Slurm cluster: a single-node cluster (munged, slurmctld, slurmd) is started
# in a scratch folder on free ports, a small lab is submitted with --slurm, and once its merge job
# has run, its summary must equal the same lab's played here. The daemons are stopped by their
# process ids however the test ends. Skipped (77), saying why, where Slurm cannot start.
#   slurm_lab_test.sh VANTOR
set -uo pipefail
vantor="$1"
skip() { echo "skipped: $1"; exit 77; }
for tool in munged slurmctld slurmd sbatch squeue sinfo; do
  command -v "$tool" >/dev/null 2>&1 || PATH="$PATH:/usr/sbin" command -v "$tool" >/dev/null 2>&1 ||
    skip "no $tool (Debian packages slurm-wlm and munge)"
done
export PATH="$PATH:/usr/sbin"
work="$(mktemp -d /tmp/vantor-slurm-XXXXXX)"
chmod 700 "$work"
# Stops the daemons by their process ids, waiting up to five seconds before killing them outright.
stop() {
  local pids=() pid
  for file in slurmd.pid slurmctld.pid munged.pid; do
    [ -s "$work/$file" ] && pids+=("$(cat "$work/$file")")
  done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for _ in $(seq 1 50); do
    kill -0 "${pids[@]}" 2>/dev/null || break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap stop EXIT

free_port() {
  local port
  for port in $(shuf -i 20000-60000 -n 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}
host="$(hostname -s)"
user="$(id -un)"
dd if=/dev/urandom of="$work/munge.key" bs=1024 count=1 2>/dev/null
chmod 400 "$work/munge.key"
munged -f --key-file="$work/munge.key" -S "$work/munge.sock" --pid-file="$work/munged.pid" \
  --log-file="$work/munged.log" --seed-file="$work/munged.seed" || skip "munged did not start"
mkdir -p "$work/state" "$work/spool"
cat >"$work/slurm.conf" <<CONF
ClusterName=vantorlab
SlurmctldHost=$host
AuthType=auth/munge
AuthInfo=socket=$work/munge.sock
CredType=cred/munge
SlurmUser=$user
SlurmdUser=$user
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
SwitchType=switch/none
NodeName=$host CPUs=2 State=UNKNOWN
PartitionName=lab Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$work/slurm.conf"
slurmctld -f "$SLURM_CONF" || skip "slurmctld did not start: $(tail -n 3 "$work/slurmctld.log" 2>/dev/null)"
slurmd -f "$SLURM_CONF" || skip "slurmd did not start: $(tail -n 3 "$work/slurmd.log" 2>/dev/null)"
for _ in $(seq 1 30); do
  sinfo -h -o '%t' 2>/dev/null | grep -q idle && break
  sleep 1
done
sinfo -h -o '%t' 2>/dev/null | grep -q idle || skip "the Slurm node did not come up: $(tail -n 3 "$work/slurmd.log")"

lab=(lab --cohorts control,variant_a --profiles skilled --levels 2 --sessions 2 --seed 6)
"$vantor" "${lab[@]}" --out "$work/slurm" --slurm || { echo "the Slurm submission failed"; exit 1; }
for _ in $(seq 1 240); do
  [ -z "$(squeue -h 2>/dev/null)" ] && break
  sleep 1
done
[ -z "$(squeue -h)" ] || { echo "the Slurm jobs did not finish in four minutes"; squeue; exit 1; }
"$vantor" "${lab[@]}" --out "$work/local" --jobs 2 >/dev/null 2>"$work/local.err" || { cat "$work/local.err"; exit 1; }
[ -f "$work/slurm/summary.csv" ] || { echo "the merge job wrote no summary"; cat "$work/slurm/slurm/merge.out"; exit 1; }
cmp "$work/slurm/summary.csv" "$work/local/summary.csv" || { echo "the Slurm and the local summaries differ"; exit 1; }
echo "Slurm and local runs of the same lab gave the same summary"
